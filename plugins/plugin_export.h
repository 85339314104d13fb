/*
 * Switches the plug-in functions between export, while the plug-ins are built, and import for
 * their users.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MEROVA_PLUGIN_BUILD)
#define MEROVA_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define MEROVA_PLUGIN_EXPORT Q_DECL_IMPORT
#endif
