// One function per pointer picture, grouped by kind in this folder's files. Each draws
// its picture around the hotspot it is given (the centre of the hotspot pixel), so the
// feature the table names lands on it.
#pragma once

#include "art/paint/brush.h"
#include "art/paint/raster.h"

namespace tibbo::art::pointers {

Surface cleaver(Point hot);
Surface skull(Point hot);
Surface ladybird(Point hot);
Surface handshake(Point hot);
Surface cup(Point hot);
Surface dung(Point hot);
Surface flick(Point hot);
Surface bomb(Point hot);
Surface football(Point hot);
Surface sword(Point hot);
Surface penguin(Point hot);
Surface ok_hand(Point hot);

}  // namespace tibbo::art::pointers
