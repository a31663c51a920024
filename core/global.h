#pragma once
// The persistent player state: every fighter's level, experience and stats, the currencies,
// ownership, unlocks and skins, the run's selections and counters, plus the constants and small
// helpers the fight code shares. One instance lives for the whole run and survives scene
// changes; everything else reads and changes progress through its operations, which store the
// change at once.
//
// Progress numbers are kept masked, in memory and on disk: the field holds value + m_iSecret.
// Getters unmask; limits are always checked on the real value.
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/stage_info.h"
#include "engine/input.h"
#include "engine/object.h"

namespace core {

class Global : public eng::Script {
 public:
  static constexpr int kEntries = 50;  // per-fighter arrays; three fighters are in play
  static constexpr int kTopLevel = 10;
  static constexpr int kStatMax = 10;
  static constexpr const char* kDefaultNickName = "Player";

  Global();

  // The registered one, else one found in the loaded scenes, else a new object "Global".
  // Null only when there is no world.
  static Global* Instance();

  void Awake() override;

  // ---- fields
  int m_iIndex = 0;
  std::string m_szNickName = kDefaultNickName;
  std::vector<StageInfo> m_pStageList;
  std::vector<ObjectInfo> m_pObjectList;
  int m_iSelectCharacter = 0;
  int m_iSelectTap = 0;
  int m_iSelectItemType = 0;
  int m_iSelectCoin = 0;
  int m_iSelectDia = 0;
  bool m_bSurvivalMode = false;
  int m_iSelectArea = 0;
  std::string m_szNextScene;
  bool m_bEquipCheck = false;
  int m_iClearArea = 1;

  // The cipher's pass phrase and the masking offset; from GameSettings, fixed for the run.
  const int m_iSecret;
  const std::string m_szSecretKey;

  using FighterArray = std::array<int, kEntries>;
  FighterArray m_iLevel{};       // masked
  FighterArray m_iExp{};         // masked
  FighterArray m_iStatPoint{};   // masked
  FighterArray m_iStatHP{};      // masked
  FighterArray m_iStatMP{};      // masked
  FighterArray m_iStatPower{};   // masked
  std::array<FighterArray, kEntries> m_iSkin{};  // [fighter][skin]: 1 owned
  FighterArray m_iSkinEquip{};                   // skin worn, -1 none (the stored default)
  std::array<int, 10> m_iNextExp{3, 10, 20, 30, 40, 60, 90, 150, 300, 600};
  int m_iCoin;  // masked
  int m_iDia;   // masked
  int m_iUseCoin = 0;
  // The save blob and its members; built and applied by the save blob code.
  std::string m_szDBLevel, m_szDBExp, m_szDBStatPoint, m_szDBStatHP, m_szDBStatMP, m_szDBStatPower,
      m_szDBCoinDia, m_szDBChar, m_szDBUnLock, m_szDBSkin, m_szDBSkinEquip, m_szDBClearArea;
  std::string m_szDBSaveData;
  std::string m_szDBLoadData;
  int m_iMyIndex = 1;
  FighterArray m_iSelectChar{};   // masked: 1 owned
  FighterArray m_iUnlockFlag{};   // masked: non-zero unlocked by play (entry 0 unused)
  int m_iContinueCount = 0;
  int m_iContinueCountMax = 0;
  float m_fJoystickLt = 0;
  float m_fJoystickUp = 0;
  bool m_bButtonA = false;
  bool m_bButtonB = false;
  bool m_bButtonSkill = false;
  int m_iBGM = 0;
  int m_iSOUND = 0;
  // Slot i (0..7) is the first key of up, down, left, right, hand, foot, defense, skill;
  // slot i + 8 the second.
  std::array<eng::KeyCode, 16> m_pKey{};

  // ---- keys (global_keys.cpp)
  // Shows the storage's notices; Escape (the phone's back key) asks whether to quit; then the
  // "Movement" axes become m_fJoystickLt/Up.
  void Update() override;
  // The default key table: arrows, Z, X, C on the second keys, pad buttons on the first.
  void InitKey();
  // pressed: the key went down this frame; otherwise: it is held. See global_keys.cpp for the
  // on-screen sources each one also reads.
  bool CheckUpKey(bool pressed);
  bool CheckDnKey(bool pressed);
  bool CheckLtKey(bool pressed);
  bool CheckRtKey(bool pressed);
  bool CheckHandKey(bool pressed);
  bool CheckFootKey(bool pressed);
  bool CheckDefenseKey(bool pressed);
  bool CheckSkillKey(bool pressed);

  // ---- shared fight vocabulary
  static constexpr int _Dir_None = 0, _Dir_Up = 8, _Dir_Down = 3, _Dir_Right = 1, _Dir_Left = 2;
  static constexpr int _NONE_KEY = 0, _UP_KEY = 1, _LT_KEY = 2, _DN_KEY = 3, _RT_KEY = 4;
  static constexpr int _JUMP_DIR_UP = 0, _JUMP_DIR_RIGHTUP = 1, _JUMP_DIR_LEFTUP = 2;

  static constexpr int _ANI_STAND = 0, _ANI_WALK = 1, _ANI_JUMP = 2, _ANI_ROLLING = 3, _ANI_DASH = 4,
                       _ANI_BACKDASH = 5, _ANI_DAMAGE1 = 6, _ANI_DAMAGE2 = 7, _ANI_DAMAGE3 = 8,
                       _ANI_NOOPKI = 9, _ANI_STANDUP = 10, _ANI_THROW = 11, _ANI_HOLDING = 12,
                       _ANI_HOLDING_ATTACK = 13, _ANI_PUNCH1 = 14, _ANI_PUNCH2 = 15, _ANI_PUNCH3 = 16,
                       _ANI_DASHPUNCH = 17, _ANI_DASHKICK = 17, _ANI_JUMPPUNCH = 17, _ANI_JUMPKICK = 18,
                       _ANI_SKILL1 = 19, _ANI_SKILL2 = 20, _ANI_SKILL3 = 21, _ANI_SKILL4 = 22,
                       _ANI_GUARD = 23, _ANI_SKILL5 = 24, _ANI_SPECIAL = 25, _ANI_SUPER_SPECIAL = 26,
                       _ANI_FINAL_ATTACK = 27, _ANI_JOOPKI = 30, _ANI_JAPHIM = 31;

  static constexpr int _ATTACK_PUNCH = 0, _ATTACK_KICK = 1, _ATTACK_PUNCH2 = 2, _ATTACK_KICK2 = 3,
                       _ATTACK_DASH_PUNCH = 6, _ATTACK_DASH_KICK = 7, _ATTACK_SKILL1_1 = 8,
                       _ATTACK_SKILL1_2 = 9, _ATTACK_SKILL2_1 = 10, _ATTACK_SKILL2_2 = 11,
                       _ATTACK_SKILL3_1 = 12, _ATTACK_SKILL3_2 = 13, _ATTACK_SKILL4_1 = 14,
                       _ATTACK_SKILL4_2 = 15, _ATTACK_SKILL5_1 = 16, _ATTACK_SKILL5_2 = 17,
                       _ATTACK_SPECIAL_SKILL = 18, _ATTACK_SUPER_SPECIAL_SKILL = 19, _ATTACK_FINAL = 20,
                       _ATTACK_THROW = 21, _ATTACK_HOLDING_ATTACK = 22;
  static constexpr int _ATTACK_TYPE_1 = 1, _ATTACK_TYPE_2 = 2, _ATTACK_TYPE_3 = 3, _ATTACK_TYPE_4 = 4,
                       _ATTACK_TYPE_5 = 5, _ATTACK_TYPE_6 = 6, _ATTACK_TYPE_7 = 7, _ATTACK_TYPE_8 = 8,
                       _ATTACK_TYPE_9 = 9, _ATTACK_TYPE_10 = 10;

  static constexpr int _DAMAGE_TYPE_0 = 0, _DAMAGE_TYPE_1 = 1, _DAMAGE_TYPE_1_2 = 2, _DAMAGE_TYPE_1_3 = 3,
                       _DAMAGE_TYPE_1_4 = 4, _DAMAGE_TYPE_1_5 = 5, _DAMAGE_TYPE_1_6 = 6,
                       _DAMAGE_TYPE_1_7 = 7, _DAMAGE_TYPE_1_8 = 8, _DAMAGE_TYPE_2 = 9, _DAMAGE_TYPE_3 = 10,
                       _DAMAGE_TYPE_4 = 11;

  static constexpr int _MOVE_STAND = 0, _MOVE_LEFTWALK = 1, _MOVE_RIGHTWALK = 2, _MOVE_LEFTDASH = 3,
                       _MOVE_RIGHTDASH = 4, _MOVE_JUMP = 5, _MOVE_BACKDASH = 6, _MOVE_GUARD = 7,
                       _MOVE_ATTACK = 8, _MOVE_DAMAGE = 9, _MOVE_LEFTUPWALK = 10, _MOVE_UPWALK = 11,
                       _MOVE_RIGHTUPWALK = 12, _MOVE_LEFTDNWALK = 13, _MOVE_DNWALK = 14,
                       _MOVE_RIGHTDNWALK = 15, _MOVE_TAG_IN = 16, _MOVE_TAG_OUT = 17,
                       _MOVE_TAG_CHANGE = 18, _MOVE_ROLLING = 19, _MOVE_HAGANG = 20, _MOVE_LEFT_JUMP = 21,
                       _MOVE_RIGHT_JUMP = 22, _MOVE_LEFT_DASH_JUMP = 23, _MOVE_RIGHT_DASH_JUMP = 24,
                       _MOVE_HOLDING = 25, _MOVE_JOOPKI = 30, _MOVE_JAPHIM = 31;

  static constexpr int _PLAYERTYPE_USER = 0, _PLAYERTYPE_ENEMY = 1;
  static constexpr int _CHARACTER_BRASK = 0, _CHARACTER_TOLVEK = 1, _CHARACTER_HALVO = 2,
                       _CHARACTER_MAX = 60;

  static constexpr int MAX_COMBO = 50;
  static constexpr float _SCREEN_X = 400.0f;
  static constexpr float _SCREEN_Y = 300.0f;
  static constexpr float BADAK_Y = -105.0f;
  static constexpr float m_lPunchDelay = 0.45f;
  static constexpr float HIT_TIME = 0.15f;
  static constexpr int m_iBumwiY = 10;
  static constexpr int m_iBumwiY2 = 20;
  static constexpr int m_iZBumwi = 30;
  static constexpr int m_iZShift = 3;

  // ---- masking
  int Mask(int value) const;
  int Unmask(int masked) const;

  // ---- progression (the selected fighter unless one is passed)
  bool AddExp(int amount);
  bool CheckNextLevel(int exp) const;  // exp and level are real (unmasked) values
  int GetLevel() const;
  int GetMaxLevel() const { return static_cast<int>(m_iNextExp.size()) - 1; }
  void AddStatPoint(int kind, int fighter);
  int GetStatPoint(int kind, int fighter) const;
  int GetStatAllPoint() const;
  int GetAddHP() const;
  int GetAddMP() const;
  int GetAddPower() const;

  // ---- currencies (no balance check: callers test GetCoin / GetDia first)
  void AddCoin(int amount);
  void AddDia(int amount);
  // Diamonds for coins in one save, so a crash cannot keep one half of the trade.
  void ExchangeDiaForCoin(int dia, int coin);
  int GetCoin() const;
  int GetDia() const;
  void AddUseCoin(int amount);
  void ClearUseCoin();

  // ---- ownership, skins, shop
  int GetSelectChar(int fighter) const;
  int GetUnlockFlag(int fighter) const;
  void SetUnlockFlag(int fighter);
  int GetCharSkin(int fighter, int skin) const;
  int IsSkinEquip(int fighter) const;
  void SetSkinEquip(int fighter, int skin);
  void CheckBuyItem();

  // Where purchase messages go; the message box installs itself here. Without one the text is
  // logged.
  void SetMessageSink(std::function<void(const std::string&)> sink) { m_fnShowMsg = std::move(sink); }

  // ---- plain settings
  void LoadMusic();
  void SaveMusic();
  void LoadDifficult();
  void SaveDifficult();

  // ---- stored progress. Each saving operation stores every key it covers and flushes the
  // store once; false (logged) when the flush failed, memory is unchanged either way.
  bool SaveOption();
  bool SaveOptionSkin();
  bool SaveUseCoin();
  bool SaveClearArea();
  void LoadOption();

  // ---- save blob (save_blob.cpp): the whole progress as one JSON text of enciphered members.
  // InitDBSave builds m_szDBSaveData; false (logged) when enciphering failed, the last blob then
  // stays. InitDBLoad applies m_szDBLoadData, a blob from outside: any fault refuses it whole
  // (logged, "loadfail" shown) and false comes back with nothing changed. Neither stores.
  bool InitDBSave();
  bool InitDBLoad();
  // Progress, skins and cleared area in one flush: what a load from outside replaced.
  bool SaveAllOption();

  // ---- value cipher
  static std::string GetMd5Hash(const std::string& text);
  static std::string Encrypt(const std::string& text, const std::string& passPhrase);
  static std::string Decrypt(const std::string& base64, const std::string& passPhrase);
  std::string GetEncrypt(int value) const;
  // def for an empty text; a damaged value (bad Base64, bad cipher, not a whole number) also
  // gives def, logged under what (the key text) when given.
  int GetDecryptNumber(const std::string& stored, int def, const std::string& what = {}) const;
  std::string GetDecryptString(const std::string& stored) const;

  // ---- scene switch: remembers the scene and opens "Loading", which loads it.
  void InitNextScene(const std::string& name);

  // ---- tables (defined with the table readers)
  void LoadStageInfo(const std::string& name);
  void LoadObjectInfo(const std::string& name);
  const StageInfo* GetStageInfo(int stage) const;
  const ObjectInfo* GetObjectInfo(int stage) const;

  // ---- shared helpers
  static int random(int n);         // 0 .. n - 1; 0 when n < 2
  static float randomf(float f);    // 0 .. f inclusive, f at least 0.1
  static bool GetProbabilty(double p);  // in steps of 0.0001
  static bool HITCHECK(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                       float by2);
  static std::string GetLocalizedString(const std::string& table, const std::string& key);
  // The device's identifier (core/platform/device_id.cpp).
  static std::string GetUniqueID();

 private:
  bool ValidFighter(int fighter, const char* what) const;
  int Selected(const char* what) const;  // the selected fighter, or -1 (logged) when out of range
  void EnsureLoaded();
  struct LoadFaults;
  int ReadNumber(const std::string& keyName, const std::string& keyText, int def, LoadFaults& faults) const;
  void ReportLoadFaults(const LoadFaults& faults);
  bool WriteNumber(const std::string& keyName, int value);
  bool WriteOption();      // the progress keys, in memory only
  bool WriteOptionSkin();  // the skin keys, in memory only
  bool Flush(const char* what);
  void ShowMsg(const std::string& key);
  int& DifficultyRef();

  bool m_bLoaded = false;
  std::function<void(const std::string&)> m_fnShowMsg;
  // Key and IV are fixed, so a number always enciphers to the same text; most stored numbers
  // repeat (every untouched entry is the masked 0), and a save then costs lookups, not AES.
  std::unordered_map<int, std::string> m_encCache;
};

}  // namespace core
