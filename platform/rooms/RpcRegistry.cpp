/*
 * Keeps handlers by view number and method name, and runs one only after Invoke has found both and
 * matched the call's arguments to the registered types, in number and order.
 */
#include "platform/rooms/RpcRegistry.h"

#include "platform/base/Log.h"

namespace platform::rooms {

void RpcRegistry::Register(std::uint32_t view, const std::string& method, std::vector<RoomValueType> signature,
                           RpcHandler handler) {
  // Registering a name again on the same view replaces its signature and handler, so a method
  // cannot be overloaded by argument types.
  views[view][method] = Method{std::move(signature), std::move(handler)};
}

void RpcRegistry::UnregisterView(std::uint32_t view) { views.erase(view); }

// The map is ordered by view number, so one range erase drops kViewsPerActor and everything above
// it and keeps the lower numbers.
void RpcRegistry::UnregisterObjectViews() { views.erase(views.lower_bound(kViewsPerActor), views.end()); }

bool RpcRegistry::Invoke(const RemoteCall& call) const {
  const auto view = views.find(call.view);
  const auto method = view == views.end() ? nullptr : [&]() -> const Method* {
    const auto it = view->second.find(call.method);
    return it == view->second.end() ? nullptr : &it->second;
  }();
  if (!method) {
    base::LogF(base::LogLevel::Warning, "rooms: dropped call of unknown method '%.64s' on view %u from actor %u",
         call.method.c_str(), call.view, call.sender);
    return false;
  }
  bool fits = call.args.size() == method->signature.size();
  // `fits` starts as the size comparison, so the index stays inside the signature; the first
  // mismatch ends the loop.
  for (std::size_t i = 0; fits && i < call.args.size(); ++i) fits = TypeOf(call.args[i]) == method->signature[i];
  if (!fits) {
    base::LogF(base::LogLevel::Warning, "rooms: dropped call of '%s' on view %u from actor %u: %zu arguments of other types",
         call.method.c_str(), call.view, call.sender, call.args.size());
    return false;
  }
  // A copy, so that the handler may unregister its own view.
  const RpcHandler handler = method->handler;
  handler(call);
  return true;
}

}  // namespace platform::rooms
