/*
 * Leaves the terminal alone; m_previousCodePage keeps its 0.
 */
#include "common/console.h"

Utf8Console::Utf8Console() = default;

Utf8Console::~Utf8Console() = default;
