// Starts Ula's Grove in the page: checks for WebGL 2, shows the package's download,
// keeps the data folder in IndexedDB, turns the page's URL parameters into the
// game's flags (?level=1000:2&seed=1&bot=basic&headless is
// --level 1000:2 --seed 1 --bot basic --headless) and offers the save as a file.
'use strict';
(function () {
  const DATA = '/data';
  const SAVE = DATA + '/pddata.bin';
  const out = document.getElementById('out');
  const loading = document.getElementById('loading');
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const params = new URLSearchParams(location.search);

  // Lines for people and for the automatic checks (which read the page's text).
  function line(text) {
    out.textContent += text + '\n';
    console.log(text);
  }
  function state(s) { document.body.dataset.state = s; }
  function fail(text) {
    message.textContent = text;
    document.getElementById('bar').style.display = 'none';
    loading.style.display = 'flex';
    line('error: ' + text);
    state('failed');
  }

  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail("Ula's Grove needs WebGL 2, and this browser has it missing or turned off. " +
         'Try a current Chrome, Edge, Firefox or Safari, and check that hardware acceleration is on.');
    return;
  }

  const args = [];
  for (const [key, value] of params) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  // Bots and replays play on a fresh save of their own unless told otherwise, as on
  // the desktop; a player's game keeps its save in the browser.
  const scripted = params.has('bot') || params.has('replay');
  if (!scripted && !params.has('data-dir')) args.push('--data-dir', DATA);
  args.push('--package', '/package');
  const headless = params.has('headless');
  // A run asked for a window size (?window=540x960) draws on a canvas of that size
  // in page pixels instead of filling the page.
  const size = /^(\d+)x(\d+)$/.exec(params.get('window') || '');
  if (size) {
    const canvas = document.getElementById('canvas');
    canvas.style.width = size[1] + 'px';
    canvas.style.height = size[2] + 'px';
  }

  async function digest(path) {
    try {
      const bytes = FS.readFile(path);
      const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      return bytes.length + ' ' + Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
    } catch (e) {
      return 'none';
    }
  }

  // One write to IndexedDB at a time; saves made meanwhile are written right after.
  let syncing = false, again = false;
  function persist(done) {
    if (syncing) { again = true; if (done) persist.waiting.push(done); return; }
    syncing = true;
    const waiting = persist.waiting.splice(0);
    if (done) waiting.push(done);
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('The save could not be kept in this browser: ' + err);
      waiting.forEach((f) => f(err));
      if (again) { again = false; persist(); }
    });
  }
  persist.waiting = [];

  async function finished(what) {
    persist(async () => {
      line('save-digest: ' + await digest(SAVE));
      line('done: ' + what);
      state('done');
    });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: line,
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        message.textContent = "Loading Ula's Grove… " + (Number(m[2]) / 1048576).toFixed(0) + ' MB';
      }
    },
    preRun: [() => {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      addRunDependency('ug-data');
      FS.syncfs(true, async (err) => {
        if (err) console.warn('The save kept in this browser could not be read: ' + err);
        line('save-at-boot: ' + await digest(SAVE));
        removeRunDependency('ug-data');
      });
    }],
    onRuntimeInitialized: () => {
      line('loaded: ' + Math.round(performance.now()) + ' ms');
      fill.style.width = '100%';
      loading.style.display = 'none';
      document.getElementById('save').style.display = headless ? 'none' : 'flex';
      state('running');
      let code = 0;
      try {
        code = callMain(args);
      } catch (e) {
        if (e !== 'unwind') { fail('The game stopped: ' + e); return; }
      }
      // A headless run has ended here; a run on screen goes on in animation frames.
      if (headless) finished('exit ' + code);
    },
    ugPersist: () => persist(),
    ugFramesDone: (frame, shot) => {
      if (shot) {
        const png = FS.readFile(shot);
        let text = '';
        for (let i = 0; i < png.length; i += 0x8000) text += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
        line('screenshot-png: ' + btoa(text));
      }
      finished('frame ' + frame);
    },
    ugSaveDigest: () => digest(SAVE),
  };

  document.getElementById('export').addEventListener('click', () => {
    let bytes;
    try { bytes = FS.readFile(SAVE); } catch (e) { alert('There is no save yet.'); return; }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    a.download = 'pddata.bin';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  });
  document.getElementById('import').addEventListener('change', async (ev) => {
    const file = ev.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    // The game checks the save's digest when it loads it, and keeps the file it
    // replaces as its backup.
    if (bytes.length < 33 || !confirm('Replace the progress in this browser with ' + file.name + '?')) return;
    try { FS.rename(SAVE, SAVE + '.bak'); } catch (e) { /* no save yet */ }
    FS.writeFile(SAVE, bytes);
    persist(() => location.reload());
  });

  const script = document.createElement('script');
  script.src = 'ulasgrove.js';
  script.onerror = () => fail('The game could not be downloaded. Reload the page to try again.');
  document.body.appendChild(script);
})();
