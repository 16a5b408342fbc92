// Every check list of the catalogue and of the controller's own entries run over an image,
// counts, a proposed value and indexes taken from the input: answers stay within the four
// results, predicates answer, and nothing is read outside the image.
#include <algorithm>
#include <cstring>

#include "dictionary/check_lists.h"
#include "dictionary/config_image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  ConfigImage image;
  image.controller.load_arms = in.Byte() % 8;
  image.controller.additive_injectors = in.Byte() % 8;
  image.controller.meters_per_arm = in.Byte() % 8;
  image.controller.security_levels = in.Byte() % 5;
  image.controller.security_by_input = in.Flag();
  image.controller.security_input_level = in.Byte() % 5;
  image.controller.time_24_hour = in.Flag();
  const int first = static_cast<int8_t>(in.Byte());
  const int second = static_cast<int8_t>(in.Byte());
  const uint8_t kind = in.Byte();
  const std::string text = in.Text(24);
  uint32_t number = 0;
  for (int i = 0; i < 4; ++i) number = number << 8 | in.Byte();
  float real;
  std::memcpy(&real, &number, sizeof real);
  ProposedValue value = std::string_view(text);
  switch (kind % 5) {
    case 0: value = static_cast<uint8_t>(number); break;
    case 1: value = static_cast<uint16_t>(number); break;
    case 2: value = number; break;
    case 3: value = real; break;
    default: break;
  }
  // The rest is laid over the image from an offset it chooses.
  const std::size_t at = (in.Byte() | in.Byte() << 8) % kConfigWindowSize;
  const auto rest = in.Rest();
  std::memcpy(image.area.data() + at, rest.data(), std::min(rest.size(), kConfigWindowSize - at));

  auto run = [&](const CheckList* list) {
    const CheckOutcome outcome = CheckProposedValue(list, image, value, first, second);
    FUZZ_CHECK(outcome.result >= kCheckAccepted && outcome.result <= kCheckMalformed);
    FUZZ_CHECK((outcome.result == kCheckAccepted) == (outcome.message == nullptr));
    (void)ItemApplies(list, image, first, second);
  };
  for (const CheckList* list : kUnattachedCheckLists) run(list);
  for (std::size_t i = 0; i < kDataItemDefCount; ++i)
    if (DataItemDefs[i].check_list) run(DataItemDefs[i].check_list);
  return 0;
}
