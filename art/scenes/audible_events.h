// Where each action's sound is heard in its pictures: every audible event (a claw striking
// the glass, the cymbals meeting, a lap of the tongue) as the frame of the action that shows
// it. The drawings in art/scenes/actions/ place their keys on these frames and the recipes
// in art/sounds/ place their sounds on them, so the two cannot drift apart.
//
// Frames are 1-based frame numbers of the action at the action table's count (the drawings
// are laid out at those counts, so they are also the drawings' timeline keys), fractional
// between two frames. Frame k shows about k * kFrameMs after the action starts and its sound
// starts at the row's delay (soundDelayMs in data/action_table.h), so an event at frame k is heard
// k * kFrameMs - delay into the sound file: every event here lies after its action's delay.
#pragma once

#include <string_view>

#include "data/action_table.h"

namespace tibbo::art::audible {

// A frame's wait (data::frameIntervalMs) starts once the frame before it is read, decoded and
// painted, which takes about half a millisecond more (bench/action_pacing.py: medians of 50.2
// to 50.6 ms). Over the longest action, drink, that is some 40 ms, so the sounds count it in.
inline constexpr double kFrameMs = data::frameIntervalMs + 0.5;

// scratch: the claws strike the glass (left, right, left) and
// rake down it for four frames.
inline constexpr double kScratchStrikes[] = {25, 34, 44};
inline constexpr double kScratchRake = 4;

// angry-tail: the mouth snaps open on the hiss.
inline constexpr double kAngryHiss = 10.5;

// cymbal: the cymbals meet, with a flash.
inline constexpr double kCymbalClash = 6;

// drink: the milk leaves the jug's spout; later the tongue flicks milk up
// out of the glass, and then licks the moustache off, side to side.
inline constexpr double kDrinkPour = 34.5;
inline constexpr double kDrinkLaps[] = {58, 61.5, 65};
inline constexpr double kDrinkLicks[] = {72, 74.5, 77};

// eat: the first bite into the bowl, then the jaw closes on the food
// (crunches while bent over the bowl, soft chews sitting up), then a lick of the lips. The
// closes are evenly spaced: the drawing's jaw keeps their beat.
inline constexpr double kEatBite = 12.5;
inline constexpr double kEatJawCloses[] = {14.5, 17.8, 21.1, 24.4, 27.7, 31.0, 34.3};
inline constexpr int kEatCrunches = 5;  // the first five closes are over the bowl
inline constexpr double kEatLipLick = 36.5;

// fart: the little hop, with the cloud bursting out from under the cat.
inline constexpr double kFartHop = 7;

// foot-left and foot-right: the hind foot lands on the rug, three times,
// each lower than the one before.
inline constexpr double kFootLandings[] = {10, 14.5, 18.5};

// happy: the purr starts as the head leans into the hand.
inline constexpr double kHappyPurr = 1;

// knockout: the ball lands on the forehead.
inline constexpr double kKnockoutBonk = 6;

// pie: the pie splats into the face; then the cat shakes its head and
// flings the cream off.
inline constexpr double kPieSplat = 16;
inline constexpr double kPieShake = 19;

// sneeze: two breaths in ("ah... ah..."), the "choo" on the head jerk, two sniffs.
inline constexpr double kSneezeGasps[] = {5, 8.5};
inline constexpr double kSneezeBurst = 12;
inline constexpr double kSneezeSniffs[] = {18.5, 21.5};

// stomach: poked, the cat opens its mouth on a complaining mew.
inline constexpr double kStomachPoke = 10;
inline constexpr double kStomachMew = 10.5;

// talk: the mouth opens on each syllable (these are its widest frames).
// Each is widest at `frame`, opened `open` (0 .. 1), and open for `half` frames either side.
struct Syllable {
  double frame, open, half;
};
inline constexpr Syllable kTalkSyllables[] = {
    {7.6, 0.75, 1.4}, {9.9, 1.0, 1.3}, {12.0, 0.55, 1.0}, {13.4, 0.4, 0.8}};

// yawn: the jaw starts to drop on the breath in; licks of the lips after.
inline constexpr double kYawnOpens = 6.5;
inline constexpr double kYawnLicks[] = {22.5, 24.5};

// Every event, by action and sound file (the index in the action's row; for the fart, its
// digit - 1), for the checks.
struct Event {
  std::string_view action;
  int sound;
  double frame;
  std::string_view what;
};
inline constexpr Event kEvents[] = {
    {"scratch", 0, kScratchStrikes[0], "left claws strike the glass"},
    {"scratch", 0, kScratchStrikes[1], "right claws strike the glass"},
    {"scratch", 0, kScratchStrikes[2], "left claws strike the glass again"},
    {"angry-tail", 0, kAngryHiss, "hiss"},
    {"cymbal", 0, kCymbalClash, "the cymbals meet"},
    {"drink", 0, kDrinkPour, "milk leaves the spout"},
    {"drink", 1, kDrinkLaps[0], "first lap"},
    {"drink", 1, kDrinkLaps[1], "second lap"},
    {"drink", 1, kDrinkLaps[2], "third lap"},
    {"drink", 1, kDrinkLicks[0], "lick of the moustache"},
    {"drink", 1, kDrinkLicks[1], "lick of the moustache"},
    {"drink", 1, kDrinkLicks[2], "lick of the moustache"},
    {"eat", 0, kEatBite, "first bite"},
    {"eat", 0, kEatJawCloses[0], "crunch"},
    {"eat", 0, kEatJawCloses[1], "crunch"},
    {"eat", 0, kEatJawCloses[2], "crunch"},
    {"eat", 0, kEatJawCloses[3], "crunch"},
    {"eat", 0, kEatJawCloses[4], "crunch"},
    {"eat", 0, kEatJawCloses[5], "chew"},
    {"eat", 0, kEatJawCloses[6], "chew"},
    {"eat", 0, kEatLipLick, "lip smack"},
    {"fart", 0, kFartHop, "hop and cloud"},
    {"fart", 1, kFartHop, "hop and cloud"},
    {"fart", 2, kFartHop, "hop and cloud"},
    {"foot-left", 0, kFootLandings[0], "first landing"},
    {"foot-left", 0, kFootLandings[1], "second landing"},
    {"foot-left", 0, kFootLandings[2], "third landing"},
    {"foot-right", 0, kFootLandings[0], "first landing"},
    {"foot-right", 0, kFootLandings[1], "second landing"},
    {"foot-right", 0, kFootLandings[2], "third landing"},
    {"happy", 0, kHappyPurr, "purr starts"},
    {"knockout", 0, kKnockoutBonk, "the ball lands"},
    {"pie", 0, kPieSplat, "splat"},
    {"pie", 0, kPieShake, "head shake flings the cream"},
    {"sneeze", 0, kSneezeGasps[0], "ah"},
    {"sneeze", 0, kSneezeGasps[1], "ah"},
    {"sneeze", 0, kSneezeBurst, "choo"},
    {"sneeze", 0, kSneezeSniffs[0], "sniff"},
    {"sneeze", 0, kSneezeSniffs[1], "sniff"},
    {"stomach", 0, kStomachMew, "mew"},
    {"talk", 0, kTalkSyllables[0].frame, "syllable"},
    {"talk", 0, kTalkSyllables[1].frame, "syllable"},
    {"talk", 0, kTalkSyllables[2].frame, "syllable"},
    {"talk", 0, kTalkSyllables[3].frame, "syllable"},
    {"yawn", 0, kYawnOpens, "breath in as the jaw drops"},
    {"yawn", 0, kYawnLicks[0], "lick of the lips"},
    {"yawn", 0, kYawnLicks[1], "lick of the lips"},
};

}  // namespace tibbo::art::audible
