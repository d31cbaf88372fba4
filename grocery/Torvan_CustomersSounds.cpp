/*
 * Finds the entry for a mood, picks one of its clips at random and hands it to the shared voice
 * channel with its waiting time and cut-in flag.
 */
#include "grocery/Torvan_CustomersSounds.h"

#include "engine/world.h"
#include "grocery/Torvan_DialoguesManager.h"

void Torvan_CustomersSounds::CheckContent(
    const std::function<void(const std::string&, const std::string&)>& report) {
  for (size_t i = 0; i < dialogs.size(); ++i)
    if (dialogs[i].audioClips.empty())
      report("/dialogs/" + std::to_string(i) + "/audioClips", "a voice line needs at least one clip");
}

void Torvan_CustomersSounds::PlaySound(CustomerState mood) {
  for (const auto& d : dialogs) {
    if (d.customerState != mood) continue;
    // An empty first match ends the search; a later entry for the same mood is not tried.
    if (d.audioClips.empty()) return;
    const auto& pick = d.audioClips[static_cast<size_t>(world().random.Range(static_cast<int>(d.audioClips.size())))];
    if (auto* channel = Torvan_DialoguesManager::Instance) channel->Play(pick.clip, d.waitingTime, d.instant);
    return;
  }
}
