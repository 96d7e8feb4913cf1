#include "ArtSet.h"
namespace ArtMaker {
void PlayerMake(ArtSet&) {}
void FlagsMake(ArtSet&) {}
void HudMake(ArtSet&) {}
void MusicMake(ArtSet&) {}
void ItemsMake(ArtSet&) {}
void BackgroundsMake(ArtSet&) {}
Canvas MockScreenMake(const ArtSet&, const std::string&, bool, bool, int) { return Canvas(4,4); }
}
