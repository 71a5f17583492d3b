/*
 * Turns one weight column of the slots table into a random outcome. The weights become running
 * totals, a number from 1 to their sum picks the first row whose total reaches it, and
 * GetSlotsList expands that row into the three symbols of a spin. PickByWeight follows the same
 * path with the caller's number, so its result is repeatable. A row's id is taken to be its table
 * position plus one.
 */
#include "screens/SlotsMgr.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "engine/app/Random.h"
#include "util/debug/Print.h"

namespace {

int WeightOf(const slotsEntity& row, SlotsGroup group) {
  switch (group) {
    case SlotsGroup::groupA:
      return row.groupA;
    case SlotsGroup::groupB:
      return row.groupB;
    case SlotsGroup::groupC:
      return row.groupC;
    case SlotsGroup::groupD:
      return row.groupD;
  }
  return 0;
}

// An enum class can hold other ints through a cast; this check makes GetGroupList return an empty
// list for them rather than one zero per row.
bool KnownGroup(SlotsGroup group) {
  const int value = static_cast<int>(group);
  return value >= 0 && value <= 3;
}

// Running totals; negative weights count as 0.
std::vector<int64_t> Cumulative(const std::vector<int>& weights) {
  // The totals are 64-bit so that large int weights do not overflow while summing.
  std::vector<int64_t> cum;
  int64_t running = 0;
  for (int w : weights) {
    running += std::max(w, 0);
    cum.push_back(running);
  }
  return cum;
}

// With weights 10, 0, 30 the totals are 10, 10, 40: a = 10 gives id 1 and a = 11 gives id 3. The
// weight test matters when a is below 1, where a leading row of weight 0 would otherwise match.
int IdByWeight(const std::vector<int>& weights, const std::vector<int64_t>& cum, int a) {
  for (size_t k = 0; k < cum.size(); ++k) {
    if (a <= cum[k] && weights[k] > 0)
      return static_cast<int>(k) + 1;
  }
  return 1;
}

// The row of `id`, else the first row; nullptr without rows.
const slotsEntity* RowOf(int id) {
  const slotsData* table = slotsData::Instance();
  if (table == nullptr || table->GetList().empty())
    return nullptr;
  const slotsEntity* row = table->Get(id);
  return row != nullptr ? row : &table->GetList().front();
}

}  // namespace

std::vector<int> SlotsMgr::GetGroupList(SlotsGroup group) const {
  std::vector<int> weights;
  const slotsData* table = slotsData::Instance();
  if (table == nullptr || !KnownGroup(group))
    return weights;
  for (const slotsEntity& row : table->GetList())
    weights.push_back(WeightOf(row, group));
  return weights;
}

const slotsEntity* SlotsMgr::GetSlotsAwardData(SlotsGroup group) const {
  const std::vector<int> weights = GetGroupList(group);
  const std::vector<int64_t> cum = Cumulative(weights);
  const int total = static_cast<int>(std::min<int64_t>(cum.empty() ? 0 : cum.back(), INT32_MAX));
  const int a = total > 0 ? engine::Random::Range(1, total + 1) : 1;
  const int id = IdByWeight(weights, cum, a);
  Print::ErrorClass(cum);
  Print::Green("eventId == ", id);
  Print::Purple("rangeNum == ", a);
  Print::Pink("totalNum == ", total);
  return RowOf(id);
}

const slotsEntity* SlotsMgr::PickByWeight(SlotsGroup group, int a) const {
  const std::vector<int> weights = GetGroupList(group);
  return RowOf(IdByWeight(weights, Cumulative(weights), a));
}

std::vector<slotsEntity> SlotsMgr::GetSlotsList(SlotsGroup group) const {
  std::vector<slotsEntity> spin;
  const slotsEntity* drawn = GetSlotsAwardData(group);
  const slotsData* table = slotsData::Instance();
  if (drawn == nullptr || table == nullptr)
    return spin;
  if (drawn->type != kLoseType)
    return {*drawn, *drawn, *drawn};
  // Three distinct rows out of all but the last; with fewer than three such rows they repeat.
  const std::vector<slotsEntity>& rows = table->GetList();
  std::vector<size_t> candidates(rows.size() > 1 ? rows.size() - 1 : rows.size());
  std::iota(candidates.begin(), candidates.end(), size_t{0});
  for (int round = 0; round < 3; ++round) {
    if (candidates.empty()) {
      // With three table rows there are two candidates, so round 2 repeats spin[2 % 2], the first
      // pick. Round 0 has a candidate because a drawn row means the table is not empty, so spin is
      // not empty here.
      spin.push_back(spin[static_cast<size_t>(round) % spin.size()]);
      continue;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    spin.push_back(rows[candidates[static_cast<size_t>(pick)]]);
    // Erasing the pick keeps later rounds from drawing the same row.
    candidates.erase(candidates.begin() + pick);
  }
  return spin;
}
