#pragma once

#include "hero/BaseObject.h"

namespace tavelorn {

/// A ride-on that feels the ground under it (the glider, the wooden horse).
class RideOn : public BaseObject {
public:
    /// A contact with terrain or an obstacle began (true) or ended (false).
    virtual void onContact(bool begin) = 0;
};

} // namespace tavelorn
