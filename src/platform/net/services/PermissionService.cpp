#include "platform/net/services/PermissionService.h"

namespace engine {

namespace {
std::unique_ptr<PermissionService>& installed() {
    static std::unique_ptr<PermissionService> service;
    return service;
}
}  // namespace

PermissionService& PermissionService::current() {
    auto& service = installed();
    if (!service) service = std::make_unique<StandInPermissionService>();
    return *service;
}

void PermissionService::install(std::unique_ptr<PermissionService> service) { installed() = std::move(service); }

}  // namespace engine
