// The web build's saves: the settings file lives in the page's memory file system under
// /data, which the page mounted over IndexedDB. After each commit the file system is
// copied to IndexedDB, and the next commit waits until that copy is done, so what one frame
// committed is on IndexedDB before the next commit starts. The page's zrSync record counts
// the commits started and the ones on IndexedDB (the test hook reads it).
#include <emscripten/emscripten.h>

#include "platform/store/settings.h"
#include "platform/store/settings_store.h"

namespace {

EM_JS(int, zr_storage_busy, (), { return Module.zrSync && Module.zrSync.busy ? 1 : 0; });


EM_JS(int, zr_storage_stored, (), { return Module.zrSync && !Module.zrSync.busy && Module.zrSync.ok ? 1 : 0; });

// A copy that failed is tried again a second later (the next commit would do it too).
EM_JS(void, zr_storage_copy, (), {
  const s = (Module.zrSync = Module.zrSync || { busy: false, ok: true, started: 0, stored: 0, failures: 0, error: "" });
  const copy = () => {
    const n = ++s.started;
    s.busy = true;
    FS.syncfs(false, (err) => {
      s.busy = false;
      s.ok = !err;
      if (err) {
        ++s.failures;
        s.error = String(err);
        setTimeout(() => { if (!s.busy && !s.ok) copy(); }, 1000);
      } else {
        s.stored = n;
      }
      Module._zr_storage_copied();
    });
  };
  copy();
});

// The store is the process's one settings store, hooked before main opens it.
const bool g_hooked = [] {
  zr::settings().set_commit_hooks([] { return zr_storage_busy() == 0; }, [] { zr_storage_copy(); },
                                  [] { return zr_storage_stored() != 0; });
  return true;
}();

}  // namespace

// What was held back while the copy ran is committed now (and copied in turn).
extern "C" EMSCRIPTEN_KEEPALIVE void zr_storage_copied() { zr::settings().flush(); }
