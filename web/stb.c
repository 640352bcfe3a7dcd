// The stb implementations the game links from libstb on the desktop: PNG writing
// (screenshots) and Ogg Vorbis decoding (music and voice).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_vorbis.h>
