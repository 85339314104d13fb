#pragma once

#include <QtCore/qglobal.h>

#if defined(MEROVA_ENGINE_BUILD)
#define MEROVA_ENGINE_EXPORT Q_DECL_EXPORT
#else
#define MEROVA_ENGINE_EXPORT Q_DECL_IMPORT
#endif
