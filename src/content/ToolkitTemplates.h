#pragma once

namespace content {
// "VXTools": the hub with its social, local-notification and recording components wired in.
void registerToolkitTemplates();
}
