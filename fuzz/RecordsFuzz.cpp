// Every wire record read from JSON: the object and array forms, the mapping to the domain record
// and both text forms; for records that are written too, writing and reading back gives the same
// record and the same text. The first byte picks the record, the rest is the answer's body.

#include "platform/json/JsonText.h"
#include "services/auth/AuthDtos.h"
#include "services/budget/BudgetSummaryDto.h"
#include "services/budget/TransactionDto.h"
#include "services/calendar/CalendarEventDto.h"
#include "services/groceries/GroceryItemDto.h"
#include "services/household/FamilyDto.h"
#include "services/location/LocationDtos.h"
#include "services/session/TokenDtos.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace pelmora {
namespace {

template <class Dto>
void mapAndPrint(const Dto& dto) {
  (void)dto.toString();
  if constexpr (requires { dto.toDomain(); }) {
    (void)dto.toDomain().toString();
  } else if constexpr (requires { dto.toMember(); }) {
    (void)dto.toMember().toString();
  } else if constexpr (requires { dto.toPlace(); }) {
    (void)dto.toPlace().toString();
  } else if constexpr (requires { dto.toAlert(); }) {
    (void)dto.toAlert().toString();
  } else if constexpr (requires { dto.toTrailPoint(); }) {
    (void)dto.toTrailPoint().toString();
  }
}

template <class Dto>
void read(std::string_view body) {
  try {
    mapAndPrint(readJson<Dto>(body));
  } catch (const JsonError&) {
  }
  try {
    for (const Dto& dto : readJson<std::vector<Dto>>(body)) mapAndPrint(dto);
  } catch (const JsonError&) {
  }
  if constexpr (JsonWritableRecord<Dto>) {
    std::optional<Dto> first;
    try {
      first.emplace(readJson<Dto>(body));
    } catch (const JsonError&) {
      return;
    }
    const std::string written = writeJson(*first);
    const Dto again = readJson<Dto>(written);  // a failure here is a finding
    if (!(again == *first) || writeJson(again) != written) std::abort();
  }
}

using Reader = void (*)(std::string_view);
const std::vector<Reader> kReaders = {
    read<TokenPairDto>,       read<RefreshRequestDto>, read<LoginUserDto>,    read<LoginResponseDto>,
    read<SignUpResponseDto>,  read<CategorySpendDto>,  read<TrendPointDto>,   read<BudgetSummaryDto>,
    read<TransactionDto>,     read<CalendarEventDto>,  read<GroceryItemDto>,  read<FamilyMemberDto>,
    read<FamilyDto>,          read<InviteDto>,         read<ErrorDto>,        read<MemberLocationDto>,
    read<UpsertLocationBody>, read<PlaceDto>,          read<CreatePlaceBody>, read<GeofenceEventDto>,
    read<HistoryPointDto>,
};

}  // namespace
}  // namespace pelmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& readers = pelmora::kReaders;
  std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  readers[data[0] % readers.size()](body);
  return 0;
}
