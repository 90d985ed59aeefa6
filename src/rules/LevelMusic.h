#pragma once

namespace tavelorn {

/// The one seam through which the run rules change the music when the hero reaches a new
/// level. The audio system implements it; the run rules never include audio code, since audio
/// itself reads the run state.
class LevelMusic {
public:
    virtual void playLevel2Music() = 0;
    virtual void playLevel3Music() = 0;

protected:
    ~LevelMusic() = default;
};

} // namespace tavelorn
