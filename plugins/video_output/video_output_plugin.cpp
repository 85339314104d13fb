#include "plugins/registration.h"

namespace merova {
void registerVideoOutputPlugin(PluginRegistrar&) {}
} // namespace merova
