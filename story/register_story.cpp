/*
 * Ties each story component type to a text name and a start order in the engine's registry. The
 * name passed is spelled the same as the class, and both the dialogue trigger manager and the
 * quest manager get start orders of their own.
 */
#include "story/register_story.h"

#include "core/StartOrder.h"
#include "story/DialogueAutoAdvance.h"
#include "story/DialogueHistory.h"
#include "story/DialogueHurry.h"
#include "story/Zemo_CharacterManager.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_DialogueTrigger.h"
#include "story/Zemo_QuestManager.h"
#include "story/Zemo_QuestPanel.h"
#include "story/Zemo_QuestPoint.h"
#include "story/Zemo_QuestPointerShower.h"

void RegisterStoryComponents(engine::ComponentRegistry& r) {
  // These two carry dedicated StartOrder values, while each type registered after them shares
  // kDefault. A type that needs a fixed place relative to the others needs its own value too,
  // because kDefault sets none apart.
  r.Add<Zemo_DialogueTriggerManager>("Zemo_DialogueTriggerManager", StartOrder::kDialogueTriggerManager);
  r.Add<Zemo_QuestManager>("Zemo_QuestManager", StartOrder::kQuestManager);
  r.Add<Zemo_DialogueManager>("Zemo_DialogueManager", StartOrder::kDefault);
  r.Add<DialogueAutoAdvance>("DialogueAutoAdvance", StartOrder::kDefault);
  r.Add<DialogueHistory>("DialogueHistory", StartOrder::kDefault);
  r.Add<DialogueHurry>("DialogueHurry", StartOrder::kDefault);
  r.Add<Zemo_FirstDialogue>("Zemo_FirstDialogue", StartOrder::kDefault);
  r.Add<Zemo_QuestPoint>("Zemo_QuestPoint", StartOrder::kDefault);
  r.Add<Zemo_QuestPointerShower>("Zemo_QuestPointerShower", StartOrder::kDefault);
  r.Add<Zemo_QuestPanel>("Zemo_QuestPanel", StartOrder::kDefault);
  r.Add<Zemo_DialogueTrigger>("Zemo_DialogueTrigger", StartOrder::kDefault);
  r.Add<Zemo_CharacterManager>("Zemo_CharacterManager", StartOrder::kDefault);
  r.Add<Zemo_CharacterBehaviour>("Zemo_CharacterBehaviour", StartOrder::kDefault);
}
