#pragma once

namespace Widgets {

// Makes the application's style draw group box frames that stay closed at every scale: the
// frame is kept on whole device pixels inside its box. Once per process; later calls do
// nothing.
void keepGroupBoxFramesClosed();

} // namespace Widgets
