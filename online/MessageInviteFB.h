#pragma once
// The invite dialog of the main menu. It shows the player's invite code; its invite button sends the
// network's app request, which passes a code on (on this desktop through the share sheet) and whose
// answer lists the friends who have taken the player's codes since: each new friend pays
// `coinBonusInvite` coins, up to what is left of the day's allowance `coinMaxInvite` (at 0 the invite
// still goes out and pays nothing).
// A friend's code typed into the dialog's field and added makes its owner a friend; the dialog says
// who, or that the code cannot be used.

#include "platform/engine/Behaviour.h"

#include <functional>
#include <string>

namespace platform::social {
struct GraphResult;
}  // namespace platform::social
namespace platform::ui {
class InputField;
class Text;
}  // namespace platform::ui

namespace online {
class MessageInviteFB : public platform::engine::Behaviour<MessageInviteFB> {
 public:
  static constexpr const char* kClassName = "MessageInviteFB";
  static void Register(platform::engine::ClassBuilder<MessageInviteFB>& b);

  void Update() override;  // the back key closes the dialog

  void StartShowMessage();      // the texts in the current language; asks for the player's code
  void ButtonInviteClick();     // sends the invite, closes the dialog
  void ButtonAddFriendClick();  // redeems the code typed into `inputCode`
  void ButtonCloseClick();

  // Sends the invite; with `reward` its answer pays for the friends it names.
  static void SendInvite(bool reward);
  // Pays for the distinct, non-empty ids in the answer's "to" (ids separated by ","): coins =
  // min(coinBonusInvite x ids, coinMaxInvite), both saved. Returns the coins paid.
  static int RewardInviteFB(const platform::social::GraphResult& result);

  platform::ui::Text *textTitle = nullptr, *textNote = nullptr, *textButton = nullptr;
  platform::ui::Text* textCode = nullptr;       // "Your invite code: ..." (or how to get one)
  platform::ui::InputField* inputCode = nullptr;  // a friend's code
  platform::ui::Text* textInputHint = nullptr;  // the field's placeholder
  platform::ui::Text* textAddFriend = nullptr;  // the add button's label
  platform::ui::Text* textResult = nullptr;     // what adding a friend did
  std::string inviteCode;                       // the player's code ("" until known)

 private:
  void ShowCode();
  void Close();
  std::function<MessageInviteFB*()> Self();
};
}  // namespace online
