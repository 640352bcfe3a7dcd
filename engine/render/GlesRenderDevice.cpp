/*
 * Draws meshes and UI batches with OpenGL ES, holding GPU copies of meshes, textures and render
 * targets in maps keyed by engine id. The constructor links one program per ShaderKind and records
 * which material property feeds each uniform, so drawing needs no name lookups. A pass starts with
 * BeginPass, whose size and framebuffer DrawUI and ReadPixels use later; Clear and the draw calls
 * follow, then EndPass. Copies are made on first use, remade when the version differs, and freed
 * by ReleaseMesh, ReleaseTexture or the destructor, all of which need the GL context current.
 */
#include "engine/render/GlesRenderDevice.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

// Returns 0 on failure, after logging the driver's message; GL does not use 0 as a shader name, so
// callers can test for it.
GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint okFlag = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
  if (!okFlag) {
    char info[2048] = {0};
    glGetShaderInfoLog(s, sizeof(info) - 1, nullptr, info);
    LogError(std::string("Shader compile failed: ") + info);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// How a uniform's value is fetched from the material and sent: ST is a texture's scale and offset
// packed in one vec4, and Sampler is a texture on its own unit.
enum class Slot { Float, Int, Color, ST, Sampler, Builtin };

// One material-driven uniform of a linked program. The unit matters only for samplers.
struct UniformBinding {
  GLint location;
  Slot slot;
  int propertyId;
  int unit;
};

// A linked program with its material uniforms and the locations of the engine's own ug_ uniforms.
// A location of -1 means that the shader does not use that uniform.
struct Program {
  GLuint id = 0;
  std::vector<UniformBinding> bindings;
  GLint model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, cameraRight = -1, cameraUp = -1;
  GLint lightDir = -1, lightColor = -1, ambient = -1;
};

// Builds the program and then asks GL which uniforms survived linking, so a shader's material
// properties are found from its source and need no separate table. Uniforms the linker dropped are
// not listed and cost nothing when drawing.
bool Link(Program& p, const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // A shader deleted while attached is only marked; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint okFlag = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &okFlag);
  if (!okFlag) {
    char info[2048] = {0};
    glGetProgramInfoLog(p.id, sizeof(info) - 1, nullptr, info);
    LogError(std::string("Shader link failed: ") + info);
    return false;
  }
  GLint count = 0;
  glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  // glUniform1i below writes to the program in use, so it has to be bound before the loop.
  glUseProgram(p.id);
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
    std::string n(name, static_cast<size_t>(len));
    GLint loc = glGetUniformLocation(p.id, n.c_str());
    // The ug_ prefix is reserved for values the device sets itself; those locations are fetched
    // after the loop.
    if (n.rfind("ug_", 0) == 0) {
      continue;
    }
    UniformBinding b{loc, Slot::Float, 0, 0};
    if (type == GL_SAMPLER_2D) {
      b.slot = Slot::Sampler;
      b.propertyId = Shader::PropertyToID(n);
      // Samplers take units 0, 1, 2 in the order GL lists them. The number is stored in the
      // program, so it is sent just this once and drawing only binds textures to the units.
      b.unit = unit++;
      glUniform1i(loc, b.unit);
    } else if (type == GL_FLOAT_VEC4 && n.size() > 3 && n.compare(n.size() - 3, 3, "_ST") == 0) {
      b.slot = Slot::ST;
      b.propertyId = Shader::PropertyToID(n.substr(0, n.size() - 3));
    } else if (type == GL_FLOAT_VEC4) {
      b.slot = Slot::Color;
      b.propertyId = Shader::PropertyToID(n);
    } else if (type == GL_INT || type == GL_BOOL) {
      b.slot = Slot::Int;
      b.propertyId = Shader::PropertyToID(n);
    } else if (type == GL_FLOAT) {
      b.slot = Slot::Float;
      b.propertyId = Shader::PropertyToID(n);
    } else {
      // Other types have no slot, so such a uniform keeps the zero value that linking gave it.
      continue;
    }
    p.bindings.push_back(b);
  }
  p.model = glGetUniformLocation(p.id, "ug_Model");
  p.viewProj = glGetUniformLocation(p.id, "ug_ViewProj");
  p.normalMatrix = glGetUniformLocation(p.id, "ug_NormalMatrix");
  p.cameraPos = glGetUniformLocation(p.id, "ug_CameraPos");
  p.cameraRight = glGetUniformLocation(p.id, "ug_CameraRight");
  p.cameraUp = glGetUniformLocation(p.id, "ug_CameraUp");
  p.lightDir = glGetUniformLocation(p.id, "ug_LightDir");
  p.lightColor = glGetUniformLocation(p.id, "ug_LightColor");
  p.ambient = glGetUniformLocation(p.id, "ug_Ambient");
  return true;
}

// Buffers of one mesh; a vao of 0 means not created yet, and version is that of the mesh data last
// uploaded.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
};

struct GpuTexture {
  GLuint id = 0;
  uint32_t version = 0;
  int width = 0, height = 0;
};

// Framebuffer and depth buffer of a render texture. Its colour texture lives in the textures map
// under the same id, which lets materials sample it like any other texture.
struct GpuTarget {
  GLuint fbo = 0, depth = 0;
  int width = 0, height = 0;
};

}  // namespace

// All GL objects and per-frame storage, kept out of the header so that its users need no GL
// headers.
struct GlesRenderDevice::Impl {
  Program programs[static_cast<int>(ShaderKind::Count)];
  GLuint uiProgram = 0;
  GLint uiScreen = -1, uiAlpha = -1, uiTexture = -1;
  GLuint uiVao = 0, uiVbo = 0;
  // Bytes allocated for uiVbo; DrawUI grows it and does not shrink it.
  size_t uiCapacity = 0;
  // One white pixel that stands in for a missing texture.
  GLuint white = 0;
  // The bark shader's texture when its material has none.
  std::shared_ptr<Texture2D> bark;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::unordered_map<uint64_t, GpuTarget> targets;
  int width = 1, height = 1;
  // Framebuffer of the latest BeginPass, with 0 for the window's own; ReadPixels binds it again.
  GLuint boundFbo = 0;
  // Interleaved vertices of the mesh being uploaded, reused between uploads.
  std::vector<float> scratch;
  // Draw order of the current DrawMeshes call, kept to reuse its storage.
  struct Order {
    uint32_t call;
    int queue;
    float distance;
  };
  std::vector<Order> order;

  GLuint Texture(const Texture2D* t);
  GpuMesh* Upload(const Mesh& m);
};

// Returns the GL name for a texture, uploading first if there is no copy or its version differs.
// An upload binds to whichever unit is active, while a cached texture is not bound at all, so
// callers select the unit beforehand and bind the result themselves.
GLuint GlesRenderDevice::Impl::Texture(const Texture2D* t) {
  if (!t) {
    return white;
  }
  GpuTexture& g = textures[t->Id()];
  if (g.id && g.version == t->Version()) {
    return g.id;
  }
  if (!g.id) {
    glGenTextures(1, &g.id);
  }
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->Pixels().data());
  GLint mag = t->linearFilter ? GL_LINEAR : GL_NEAREST;
  // Mipmapped filters apply only to shrinking; magnification has no smaller levels to use, so mag
  // stays plain.
  GLint min = t->mipmaps ? (t->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  if (t->mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = t->Version();
  g.width = t->Width();
  g.height = t->Height();
  return g.id;
}

// Returns the buffers for a mesh, refilling them if the version differs. The pointer leads into
// the map: adding other meshes leaves it valid, but ReleaseMesh on this id ends it.
GpuMesh* GlesRenderDevice::Impl::Upload(const Mesh& m) {
  GpuMesh& g = meshes[m.Id()];
  if (g.vao && g.version == m.Version()) {
    return &g;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  const size_t n = m.positions.size();
  // Twelve floats per vertex: position 3, normal 3, uv 2, colour 4. Vertex 2 therefore starts at
  // scratch[24].
  scratch.resize(n * 12);
  for (size_t i = 0; i < n; ++i) {
    float* v = &scratch[i * 12];
    const Vector3& p = m.positions[i];
    // Normals, uvs and colours may be shorter than positions; the gaps are filled with an upward
    // normal, uv zero and white.
    Vector3 nr = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
    Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2(0.0f);
    Color c = i < m.colors.size() ? m.colors[i] : Color(1.0f);
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
    v[3] = nr.x;
    v[4] = nr.y;
    v[5] = nr.z;
    v[6] = uv.x;
    v[7] = uv.y;
    v[8] = c.r;
    v[9] = c.g;
    v[10] = c.b;
    v[11] = c.a;
  }
  // The vertex array must be bound first, because it records both the index buffer binding and the
  // attribute layout set below.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
               m.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  const GLint sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  // Locations 0 to 3 are position, normal, uv and colour. With 4-byte floats their offsets come
  // out as 0, 12, 24 and 32 in a stride of 48 bytes, and must agree with the order written into
  // scratch.
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    offset += static_cast<size_t>(sizes[a]) * sizeof(float);
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  g.version = m.Version();
  return &g;
}

GlesRenderDevice::GlesRenderDevice() : impl_(std::make_unique<Impl>()) {
  ok_ = true;
  for (int k = 0; k < static_cast<int>(ShaderKind::Count); ++k) {
    // Link stands before && so that it runs even after an earlier failure; every broken shader is
    // then logged in one start.
    ok_ = Link(impl_->programs[k], Shaders::Vertex(static_cast<ShaderKind>(k)),
               Shaders::Fragment(static_cast<ShaderKind>(k))) &&
          ok_;
  }
  Program ui;
  ok_ = Link(ui, Shaders::UIVertex(), Shaders::UIFragment()) && ok_;
  impl_->uiProgram = ui.id;
  impl_->uiScreen = glGetUniformLocation(ui.id, "ug_ScreenSize");
  impl_->uiAlpha = glGetUniformLocation(ui.id, "ug_AlphaTexture");
  impl_->uiTexture = glGetUniformLocation(ui.id, "ug_Texture");
  glGenVertexArrays(1, &impl_->uiVao);
  glGenBuffers(1, &impl_->uiVbo);
  glBindVertexArray(impl_->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->uiVbo);
  // The UI layout is taken from the struct with offsetof, so reordering its fields is harmless,
  // but changing their types or sizes means editing these calls. Buffer storage is allocated
  // later, by DrawUI.
  const GLsizei stride = sizeof(engine::UIVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(engine::UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(engine::UIVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(engine::UIVertex, color)));
  glBindVertexArray(0);
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &impl_->white);
  glBindTexture(GL_TEXTURE_2D, impl_->white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  // The default minifying filter expects mipmaps; without this the one-level texture would count
  // as incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (!ok_) {
    LogError("GLES renderer: built-in shaders failed to build");
  }
}

GlesRenderDevice::~GlesRenderDevice() {
  // Our own textures release through the current device: do it while all is alive,
  // then stop being current so nothing reaches a half-destroyed device.
  impl_->bark.reset();
  if (RenderDevice::Current() == this) {
    RenderDevice::SetCurrent(nullptr);
  }
  // Names still at 0 were not created, and GL ignores them when deleting.
  for (auto& [id, m] : impl_->meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : impl_->textures) {
    glDeleteTextures(1, &t.id);
  }
  for (auto& [id, t] : impl_->targets) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
  }
  for (auto& p : impl_->programs) {
    glDeleteProgram(p.id);
  }
  glDeleteProgram(impl_->uiProgram);
  glDeleteVertexArrays(1, &impl_->uiVao);
  glDeleteBuffers(1, &impl_->uiVbo);
  glDeleteTextures(1, &impl_->white);
}

// Selects the framebuffer and viewport for the draws that follow. A render texture's GL objects
// are made on its first pass and resized in place when its dimensions change, keeping their names.
void GlesRenderDevice::BeginPass(int width, int height, RenderTexture* target) {
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
  GLuint fbo = 0;
  if (target) {
    const Texture2D* tex = target->texture().get();
    GpuTarget& t = impl_->targets[tex->Id()];
    GpuTexture& g = impl_->textures[tex->Id()];
    if (!t.fbo || t.width != tex->Width() || t.height != tex->Height()) {
      if (!g.id) {
        glGenTextures(1, &g.id);
      }
      glBindTexture(GL_TEXTURE_2D, g.id);
      // A null pointer reserves storage without filling it, so the contents are undefined until
      // something clears or draws them.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
      }
      if (!t.depth) {
        glGenRenderbuffers(1, &t.depth);
      }
      // Colour and depth must have the same size here, so both are reallocated together.
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tex->Width(), tex->Height());
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogError("Render texture framebuffer incomplete");
      }
      t.width = tex->Width();
      t.height = tex->Height();
    }
    // The GPU copy is the truth for a render target; never upload CPU pixels over it.
    g.version = tex->Version();
    fbo = t.fbo;
  }
  impl_->boundFbo = fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, impl_->width, impl_->height);
  // glClear obeys the scissor box, so one left enabled would limit the next Clear to part of the
  // target.
  glDisable(GL_SCISSOR_TEST);
}

void GlesRenderDevice::Clear(bool color, bool depth, Color c) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, c.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // glClear also obeys the depth mask: with writes off, the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) {
    glClear(bits);
  }
}

void GlesRenderDevice::DrawMeshes(const Camera& camera, std::span<const DrawCall> calls) {
  // By queue; inside it opaque things front to back (the software rasteriser skips
  // hidden pixels early) and transparent ones back to front (correct blending).
  std::vector<Impl::Order>& order = impl_->order;
  // Sorts small records instead of the calls themselves, because the span is read-only; the index
  // leads back to the call.
  order.clear();
  for (uint32_t i = 0; i < calls.size(); ++i) {
    const Material* m = calls[i].material;
    // Column 3 of the model matrix is its translation, so distance is measured to the object's
    // origin, not to its nearest surface or middle.
    const Vector3 at(calls[i].model[3]);
    const float distance = glm::dot(at - camera.position, camera.forward());
    // NaN would break the ordering that std::sort requires, so it counts as 0. A call without a
    // material gets queue 0 and is passed over in the draw loop.
    order.push_back({i, m ? m->renderQueue : 0, std::isnan(distance) ? 0.0f : distance});
  }
  // Ties keep the calls' order: the order std::stable_sort gives, without its buffer.
  std::sort(order.begin(), order.end(), [](const Impl::Order& a, const Impl::Order& b) {
    if (a.queue != b.queue) {
      return a.queue < b.queue;
    }
    if (a.distance != b.distance) {
      // Queue 2000 with distances 8 and 3 draws 3 first; queue 3000 draws 8 first. Queue 2500
      // itself already counts as back to front.
      return a.queue < 2500 ? a.distance < b.distance : a.distance > b.distance;
    }
    return a.call < b.call;
  });
  const Matrix4 viewProj = camera.ViewProjection();
  const Vector3 light = glm::normalize(lightDirection);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a surface drawn again at exactly the same depth still shows.
  glDepthFunc(GL_LEQUAL);
  // Camera space is mirrored (left-handed world), so front faces wind clockwise.
  glFrontFace(GL_CW);
  const Program* current = nullptr;
  for (const Impl::Order& o : order) {
    const DrawCall& call = calls[o.call];
    if (!call.mesh || !call.material || call.mesh->indices.empty()) {
      continue;
    }
    const Material& mat = *call.material;
    const Program& p = impl_->programs[static_cast<int>(mat.shader)];
    // The id is still 0 when one of the program's shaders failed to compile.
    if (!p.id) {
      continue;
    }
    // Camera and light values are the same for the whole call and stay stored in a program, so
    // they are sent only when the program changes. Sorting ignores shaders, so programs may
    // alternate and receive them again.
    if (&p != current) {
      current = &p;
      glUseProgram(p.id);
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      if (p.cameraPos >= 0) {
        glUniform3f(p.cameraPos, camera.position.x, camera.position.y, camera.position.z);
      }
      if (p.cameraRight >= 0 || p.cameraUp >= 0) {
        // The view's rows are the camera's axes in world space.
        const Matrix4 view = camera.ViewMatrix();
        // GLM indexes by column and then row, so view[0][0], view[1][0], view[2][0] is row 0. The
        // mirroring in ViewMatrix touches only row 2, so right and up are unaffected. GL ignores a
        // location of -1, so either uniform may be absent.
        glUniform3f(p.cameraRight, view[0][0], view[1][0], view[2][0]);
        glUniform3f(p.cameraUp, view[0][1], view[1][1], view[2][1]);
      }
      if (p.lightDir >= 0) {
        glUniform3f(p.lightDir, light.x, light.y, light.z);
      }
      if (p.lightColor >= 0) {
        glUniform4f(p.lightColor, lightColor.r, lightColor.g, lightColor.b, lightColor.a);
      }
      if (p.ambient >= 0) {
        glUniform4f(p.ambient, ambientColor.r, ambientColor.g, ambientColor.b, ambientColor.a);
      }
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &call.model[0][0]);
    if (p.normalMatrix >= 0) {
      // The inverse transpose keeps normals perpendicular to a surface stretched unevenly: for a
      // scale of (2, 1, 1) it scales normals by (0.5, 1, 1).
      glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(call.model)));
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &nm[0][0]);
    }
    for (const UniformBinding& b : p.bindings) {
      switch (b.slot) {
        case Slot::Float:
          glUniform1f(b.location, mat.GetFloat(b.propertyId));
          break;
        case Slot::Int:
          glUniform1i(b.location, mat.GetInt(b.propertyId));
          break;
        case Slot::Color: {
          Color c = mat.GetColor(b.propertyId);
          glUniform4f(b.location, c.r, c.g, c.b, c.a);
          break;
        }
        case Slot::ST: {
          Vector2 s = mat.GetTextureScale(b.propertyId), o = mat.GetTextureOffset(b.propertyId);
          glUniform4f(b.location, s.x, s.y, o.x, o.y);
          break;
        }
        case Slot::Sampler: {
          // The unit is chosen before Texture() runs, because an upload binds there and would
          // otherwise replace the texture of another sampler.
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(b.unit));
          auto tex = mat.GetTexture(b.propertyId);
          if (!tex && mat.shader == ShaderKind::Bark) {
            if (!impl_->bark) {
              // Generated when first needed and then kept, so the same texture id, and with it one
              // GPU copy, serves each such material.
              impl_->bark = ProceduralTexture::Bark();
            }
            tex = impl_->bark;
          }
          glBindTexture(GL_TEXTURE_2D, impl_->Texture(tex.get()));
          break;
        }
        case Slot::Builtin:
          break;
      }
    }
    if (mat.cullBackFaces) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    // Depth writes, culling and blending are set for every draw, since the previous material may
    // have left them differently.
    glDepthMask(mat.depthWrite ? GL_TRUE : GL_FALSE);
    switch (mat.blend) {
      case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: alpha 0.5 over an opaque pixel gives
        // 0.5 + 1 * 0.5 = 1. The colour factors would give 0.25 + 0.5 = 0.75 and make the target
        // partly transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds light to the colour and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    GpuMesh* g = impl_->Upload(*call.mesh);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    // Counted after the draw, so skipped calls do not show in the statistics.
    ++stats_.drawCalls;
    stats_.triangles += g->indexCount / 3;
  }
  // Unbinding keeps later index buffer bindings out of this mesh's vertex array.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

// Draws batches in the order given, without a depth test, so later ones cover earlier ones.
// Vertices are uploaded once and each batch is a range within them.
void GlesRenderDevice::DrawUI(std::span<const UIVertex> vertices, std::span<const UIBatch> batches) {
  if (vertices.empty() || batches.empty()) {
    return;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(impl_->uiProgram);
  // The size given to the latest BeginPass, so this must run inside the pass it belongs to.
  glUniform2f(impl_->uiScreen, static_cast<float>(impl_->width), static_cast<float>(impl_->height));
  glUniform1i(impl_->uiTexture, 0);
  glBindVertexArray(impl_->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->uiVbo);
  const size_t bytes = vertices.size() * sizeof(engine::UIVertex);
  if (bytes > impl_->uiCapacity) {
    // Twice the need is reserved so that slow growth does not reallocate each frame: 1000 bytes
    // reserve 2000, and the buffer stays until more than 2000 are needed.
    impl_->uiCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(impl_->uiCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  // DrawMeshes may leave another unit active, while the UI sampler reads unit 0.
  glActiveTexture(GL_TEXTURE0);
  for (const UIBatch& b : batches) {
    if (b.vertexCount == 0 || b.firstVertex + b.vertexCount > vertices.size()) {
      continue;
    }
    // A negative clip width means no clipping; a width of 0 is a real box that hides the whole
    // batch. The box is in pixels from the bottom-left corner, as glScissor takes it, with
    // fractions cut off.
    if (b.clip.z >= 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y), static_cast<GLsizei>(b.clip.z),
                static_cast<GLsizei>(b.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, impl_->Texture(b.texture));
    // The null check comes first because a batch may have no texture; it then uses the white pixel
    // with the flag off.
    glUniform1i(impl_->uiAlpha, b.texture && b.texture->alphaOnly ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    ++stats_.uiBatches;
    stats_.uiTriangles += static_cast<int>(b.vertexCount / 3);
  }
  // The last batch may have left its clip box on, which would cut whatever is drawn next.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlesRenderDevice::EndPass() {
  // Hands the queued commands to the driver without waiting for them to finish; the framebuffer
  // stays bound.
  glFlush();
}

// Reads the framebuffer of the latest BeginPass, also after EndPass, and waits for its drawing to
// finish. Rows come bottom first, four bytes per pixel: 2 by 3 pixels fill 24 bytes. A size of
// zero or less returns false and leaves rgba untouched.
bool GlesRenderDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) {
    return false;
  }
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->boundFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

// An id that was not drawn on this device has no entry and is ignored. Drawing the mesh again
// afterwards simply uploads it anew.
void GlesRenderDevice::ReleaseMesh(uint64_t meshId) {
  auto it = impl_->meshes.find(meshId);
  if (it == impl_->meshes.end()) {
    return;
  }
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  impl_->meshes.erase(it);
}

void GlesRenderDevice::ReleaseTexture(uint64_t textureId) {
  auto it = impl_->textures.find(textureId);
  if (it != impl_->textures.end()) {
    glDeleteTextures(1, &it->second.id);
    impl_->textures.erase(it);
  }
  // A render texture has entries in both maps under one id, so its framebuffer and depth buffer
  // must go along with the colour texture.
  auto t = impl_->targets.find(textureId);
  if (t != impl_->targets.end()) {
    glDeleteFramebuffers(1, &t->second.fbo);
    glDeleteRenderbuffers(1, &t->second.depth);
    impl_->targets.erase(t);
  }
}

}  // namespace engine
