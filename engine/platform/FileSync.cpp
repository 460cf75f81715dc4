#include "engine/platform/FileSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void SyncStoredFiles() {
#ifdef __EMSCRIPTEN__
    // One sync at a time; a write during one asks for another when it ends, so the newest
    // values are always the ones kept.
    EM_ASM({
        var sync = Module.storeSync || (Module.storeSync = {busy : false, again : false});
        if (sync.busy) {
            sync.again = true;
            return;
        }
        var run = function() {
            sync.busy = true;
            FS.syncfs(false, function(error) {
                sync.busy = false;
                if (error) console.warn('The store could not be kept in the browser: ' + error);
                if (sync.again) {
                    sync.again = false;
                    run();
                }
            });
        };
        run();
    });
#endif
}

}  // namespace engine
