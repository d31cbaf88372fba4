/*
 * Picks a random clip for a customer's mood and hands it, with its words, to the shared voice
 * channel, which decides whether it plays at once, waits or cuts in. The content check reports
 * entries that would leave a mood silent or whose words don't pair up with their clips.
 */
#include "grocery/Torvan_CustomersSounds.h"

#include "engine/log.h"
#include "engine/world.h"
#include "grocery/Torvan_DialoguesManager.h"

void Torvan_CustomersSounds::CheckContent(
    const std::function<void(const std::string&, const std::string&)>& report) {
  for (size_t i = 0; i < dialogs.size(); ++i) {
    const auto& d = dialogs[i];
    if (d.audioClips.empty())
      report("/dialogs/" + std::to_string(i) + "/audioClips", "a voice line needs at least one clip");
    // Words are optional, but once given every clip has its own.
    if (!d.lines.empty() && d.lines.size() != d.audioClips.size())
      report("/dialogs/" + std::to_string(i) + "/lines",
             engine::StrFormat("one line of words per clip: %zu clips, %zu lines", d.audioClips.size(),
                               d.lines.size()));
  }
}

void Torvan_CustomersSounds::PlaySound(CustomerState mood, SpeechBubble* bubble) {
  for (const auto& d : dialogs) {
    if (d.customerState != mood) continue;
    if (d.audioClips.empty()) return;
    const auto k = static_cast<size_t>(world().random.Range(static_cast<int>(d.audioClips.size())));
    // The same index picks clip and words, which is why both lists keep one order; with 3 clips
    // and no lines, the clip is passed on with empty text.
    const std::string line = k < d.lines.size() ? d.lines[k] : std::string();
    if (auto* channel = Torvan_DialoguesManager::Instance)
      channel->Play(d.audioClips[k].clip, d.waitingTime, d.instant, line, bubble);
    return;
  }
}
