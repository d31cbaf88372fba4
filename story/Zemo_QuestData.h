#pragma once
// One quest of the story, as authored in assets/story/quests/<name>.json.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "story/DialogueDetails.h"

struct Zemo_QuestData {
  std::string name;  // the record's file name, for messages
  std::string questName;
  int coinRequirement = 0;
  engine::ImageAsset questSprite;
  engine::Vec2 questPos;
  std::vector<std::string> spawnedCharacters;  // object paths of character templates in the town
  std::vector<engine::Vec2> spawnPoints;
  bool isLeavingLeft = false;
  bool isLeavingRight = false;
  bool isFollowing = false;
  bool isAtHome = false;
  bool isAtCafe = false;
  bool isGoingToWork = false;
  bool isBlackPageAppear = false;
  bool isOnlyDialogue = false;
  bool isRinging = false;
  bool ringingAfterBuy = false;
  bool isBetweenDialogues = false;
  bool isJavadChamedoon = false;
  bool isBecomingDestroy = false;
  bool isCharacterSpawned = false;  // set at run time: the characters exist in this run
  std::vector<std::string> charactersBetweenDialogues;
  std::vector<engine::Vec2> charactersBetweenSpawnPoints;
  std::vector<engine::Vec2> charactersBetweenGoPoint;
  // Dialogue asset names as authored, and the assets they name once the story is loaded. A list
  // with no assets counts as absent.
  std::vector<std::string> beforeBuyDialogueNames, afterBuyDialogueNames, dontHaveEnoughCoinDialogueNames;
  DialogueList beforeBuyDialogues, afterBuyDialogues, dontHaveEnoughCoinDialogues;

  void Fields(engine::FieldVisitor& v) {
    v.Field("questName", questName);
    v.Field("coinRequirement", coinRequirement);
    v.Field("questSprite", questSprite);
    v.Field("questPos", questPos);
    v.Field("spawnedCharacters", spawnedCharacters);
    v.Field("spawnPoints", spawnPoints);
    v.Field("isLeavingLeft", isLeavingLeft);
    v.Field("isLeavingRight", isLeavingRight);
    v.Field("isFollowing", isFollowing);
    v.Field("isAtHome", isAtHome);
    v.Field("isAtCafe", isAtCafe);
    v.Field("isGoingToWork", isGoingToWork);
    v.Field("isBlackPageAppear", isBlackPageAppear);
    v.Field("isOnlyDialogue", isOnlyDialogue);
    v.Field("isRinging", isRinging);
    v.Field("ringingAfterBuy", ringingAfterBuy);
    v.Field("isBetweenDialogues", isBetweenDialogues);
    v.Field("isJavadChamedoon", isJavadChamedoon);
    v.Field("isBecomingDestroy", isBecomingDestroy);
    v.Field("charactersBetweenDialogues", charactersBetweenDialogues);
    v.Field("charactersBetweenSpawnPoints", charactersBetweenSpawnPoints);
    v.Field("charactersBetweenGoPoint", charactersBetweenGoPoint);
    v.Field("beforeBuyDialogues", beforeBuyDialogueNames);
    v.Field("afterBuyDialogues", afterBuyDialogueNames);
    v.Field("dontHaveEnoughCoinDialogues", dontHaveEnoughCoinDialogueNames);
  }
};
