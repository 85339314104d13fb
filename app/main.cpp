#include "engine/engine.h"

extern "C" Q_DECL_EXPORT bool merova_app_main(merova::Engine* engine) {
    engine->presentFrame();
    return true;
}
