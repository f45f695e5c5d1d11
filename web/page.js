// The page around the game: checks what the browser offers, shows the download, mounts the
// saved progress, sizes the canvas, and hands the game the phone's events (first tap,
// going to the background). window.zrTest is the test hook the browser test drives.
(function () {
  'use strict';
  const files = window.ZR_FILES;
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const test = (window.zrTest = { ready: false, problem: '', log: [], storage: 'unknown' });

  function problem(text) {
    test.problem = text;
    $('problem-text').textContent = text;
    $('problem').style.display = 'flex';
    $('loading').style.display = 'none';
  }
  let noticeTimer = 0;
  function notice(text, seconds) {
    const n = $('notice');
    n.textContent = text;
    n.style.display = 'block';
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => (n.style.display = 'none'), (seconds || 6) * 1000);
  }

  // What the game needs: wasm with tail calls (its coroutines) and WebGL 2 (OpenGL ES 3).
  function hasTailCalls() {
    try {
      // A module whose one function ends in return_call.
      return WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
                                                  10, 6, 1, 4, 0, 18, 0, 11]));
    } catch (e) {
      return false;
    }
  }
  function webgl2Renderer() {
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return null;
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      return String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    } catch (e) {
      return null;
    }
  }
  if (typeof WebAssembly !== 'object') return problem('This browser cannot run WebAssembly, which the game needs.');
  if (!hasTailCalls())
    return problem('This browser is too old for the game (it lacks WebAssembly tail calls). Please update it.');
  test.renderer = webgl2Renderer();
  if (test.renderer === null) return problem('This browser or device offers no WebGL 2, which the game needs to draw.');

  // The progress lives in IndexedDB: asking for persistent storage keeps the browser from
  // evicting it when space runs short.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then((already) => (already ? true : navigator.storage.persist())).then((granted) => {
      test.storage = granted ? 'persistent' : 'best-effort';
      if (!granted)
        notice('This browser may clear the game\'s storage when space runs short, and your progress with it. ' +
               'Installing the game keeps it safer.', 8);
    }).catch(() => (test.storage = 'unavailable'));
  }

  // Fullscreen, landscape and sound wait for the first tap (browsers allow them only then).
  function firstTap() {
    const root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
      }).catch(() => {});
    }
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume().catch(() => {});
  }
  for (const type of ['touchend', 'mouseup', 'keydown']) window.addEventListener(type, firstTap, { passive: true });

  // The canvas's CSS size is the viewport; SDL draws it at the device's pixel ratio.
  function viewport() {
    return [Math.max(1, Math.round(window.innerWidth)), Math.max(1, Math.round(window.innerHeight))];
  }

  // Going to the background: the game pauses and its saves reach storage now, since a phone
  // may end a hidden page without notice.
  function background(hidden) {
    if (!test.ready) return;
    Module._zr_web_background(hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', () => background(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => background(true));
  window.addEventListener('pageshow', (e) => e.persisted && background(false));

  // Tilt steering from the device orientation, read by the game as a phone's accelerometer:
  // gravity in the device's axes (m/s^2), as held in landscape with the top to the left.
  // Some browsers ask the player first, and only inside a tap: on the tap that switches
  // tilt steering on (the game says which tap does), or, when it was left on from an
  // earlier visit, on the next tap.
  const Orientation = window.DeviceOrientationEvent;
  const mustAsk = !!Orientation && typeof Orientation.requestPermission === 'function';
  const tilt = {
    available: !!Orientation && (mustAsk || matchMedia('(pointer: coarse)').matches),
    permission: mustAsk ? 'needed' : 'unneeded',
    gravity: null,
    wanted: false,
  };
  window.addEventListener('deviceorientation', (e) => {
    if (e.beta === null || e.gamma === null) return;  // no sensor behind the event
    const r = Math.PI / 180, b = e.beta * r, g = e.gamma * r;
    const v = [-Math.sin(g) * Math.cos(b), Math.sin(b), Math.cos(g) * Math.cos(b)];
    // Held the other way round, the long side points the other way.
    const angle = screen.orientation ? screen.orientation.angle : window.orientation || 0;
    const flip = angle === 270 || angle === -90 ? -1 : 1;
    tilt.gravity = [flip * v[0] * 9.81, flip * v[1] * 9.81, v[2] * 9.81];
  });
  function askForTilt() {
    tilt.permission = 'asking';
    Orientation.requestPermission().then((answer) => {
      tilt.permission = answer === 'granted' ? 'granted' : 'denied';
      if (answer !== 'granted')
        notice('Tilt steering needs the motion sensor: allow it for this site in the browser\'s settings.', 8);
    }).catch(() => (tilt.permission = 'needed'));
  }
  canvas.addEventListener('touchend', (e) => {
    if (tilt.permission !== 'needed' || !test.ready || !e.changedTouches.length) return;
    const t = e.changedTouches[0], box = canvas.getBoundingClientRect();
    const x = ((t.clientX - box.left) * canvas.width) / box.width;
    const y = ((t.clientY - box.top) * canvas.height) / box.height;
    if (tilt.wanted || Module._zr_web_tap_turns_tilt_on(x, y)) askForTilt();
  }, { passive: true });

  // The notch and rounded corners (the page covers them: viewport-fit=cover): the game keeps
  // its controls inside the safe area. Measured again when the screen turns or resizes.
  const safe = document.createElement('div');
  safe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;padding:env(safe-area-inset-top) ' +
                       'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safe);
  function safeArea() {
    if (!test.ready) return;
    const s = getComputedStyle(safe), scale = canvas.width / Math.max(1, canvas.getBoundingClientRect().width);
    const px = (v) => (parseFloat(v) || 0) * scale;
    Module._zr_web_safe_insets(px(s.paddingLeft), px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom));
  }
  window.addEventListener('resize', safeArea);
  window.addEventListener('orientationchange', safeArea);

  const [w, h] = viewport();
  const Module = (window.Module = {
    canvas,
    zrTilt: tilt,
    arguments: ['--assets', '/assets', '--data-dir', '/data', '--windowed', '--size', w + 'x' + h],
    locateFile: (path) => files.names[path] || path,
    // No terminal: the developer console listens on none (the test hook reaches it instead).
    stdin: () => null,
    preRun: [
      () => {
        // The saved progress: IndexedDB under /data, read in before the game starts.
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        addRunDependency('zr-saves');
        FS.syncfs(true, (err) => {
          if (err) {
            test.log.push('saves: cannot read the saved progress: ' + err);
            notice('Your saved progress could not be read; this visit starts fresh.');
          }
          removeRunDependency('zr-saves');
        });
      },
    ],
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) $('bar').firstElementChild.style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
      if (text) $('status').textContent = text.replace(/\s*\(.*\)/, '').replace('...', '');
    },
    print: (line) => {
      test.log.push(line);
      console.log(line);
    },
    printErr: (line) => {
      test.log.push(line);
      console.warn(line);
    },
    onRuntimeInitialized: () => {
      $('loading').style.display = 'none';
      canvas.focus();
    },
    onAbort: (what) => problem('The game stopped: ' + what + '. Reload the page to start again.'),
  });
  // A lost WebGL context (the GPU process restarted, memory ran short) can come back: the
  // default would drop it for good. Once back it is empty, and the game draws it anew.
  test.contextLosses = 0;
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    test.contextLosses++;
  }, false);
  canvas.addEventListener('webglcontextrestored', () => test.ready && Module._zr_web_context_restored(), false);

  // The test hook: one developer-console line, its answer. The game is ready once its
  // frame loop runs (the console answers).
  test.console = (line) => Module.ccall('zr_console_run', 'string', ['string'], [line]);
  Module.postRun = [
    () => {
      if (test.problem) return;
      if (test.console('scene').startsWith('error: the game is not running'))
        return problem('The game did not start: ' + test.log.slice(-3).join(' '));
      test.ready = true;
      safeArea();
    },
  ];

  const script = document.createElement('script');
  script.src = files.names['zorvo.js'];
  script.onerror = () => problem('The game could not be downloaded. Check the connection and reload.');
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    // Asks for a newer version at each start; it takes over, whole, at the next visit.
    navigator.serviceWorker.register('sw.js').then((r) => r.update()).catch((e) => test.log.push('offline: ' + e));
})();
