#pragma once
// Which remote methods each view accepts, with their argument types. A call with an unknown name or
// other arguments is dropped with a log line: it may come from a hostile or outdated peer.

#include "platform/rooms/RoomService.h"

#include <map>
#include <string>
#include <vector>

namespace platform::rooms {

class RpcRegistry {
 public:
  void Register(std::uint32_t view, const std::string& method, std::vector<RoomValueType> signature, RpcHandler handler);
  void UnregisterView(std::uint32_t view);
  void UnregisterObjectViews();                    // all views above the room's own (they leave with the room)
  bool Invoke(const RemoteCall& call) const;       // false (and logged) when the call does not fit

 private:
  struct Method {
    std::vector<RoomValueType> signature;
    RpcHandler handler;
  };
  std::map<std::uint32_t, std::map<std::string, Method>> views;  // view number -> method name -> method
};

}  // namespace platform::rooms
