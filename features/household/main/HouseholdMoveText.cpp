/*
 * Builds the notice shown after the household changed. It names the household left in curly
 * quotes, or uses a general phrase when it is unknown or unnamed, then gives the reason from the
 * new household's member count.
 */
#include "features/household/main/HouseholdMoveText.h"

namespace pelmora {
namespace {

std::string quoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

}  // namespace

std::string householdMoveText(const HouseholdScope::Move& move) {
  std::string text = "You're no longer a member of ";
  text += move.left && !move.left->name.empty() ? quoted(move.left->name) : "the household shown before";
  if (!move.now) return text + ". Pelmora now shows the household you're in.";
  const std::string now = quoted(move.now->name);
  // A count of 2 or more means the member joined someone else's household. A count of 1 falls
  // through to the household-of-their-own text.
  if (move.now->members > 1) return text + ": you joined " + now + " on another computer. It's your household now.";
  return text + ": you were removed, or left it on another computer. You're now in " + now +
         ", a household of your own.";
}

}  // namespace pelmora
