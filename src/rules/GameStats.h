#pragma once

namespace tavelorn {

/// The counters of the current run and its total score. Main thread only.
///
/// Three setters assign and three add, although all are named "set": the HUD hands over
/// running totals (thunders, distance, trick score), the others hand over increments.
class GameStats {
public:
    /// Assigns.
    void setThundersCollected(int n) { thundersCollected = n; }
    /// Adds n.
    void setAdrenalineCollected(int n) { adrenalineCollected += n; }
    /// Assigns.
    void setDistanceTraveled(int n) { distanceTraveled = n; }
    /// Assigns.
    void setTrickScore(int n) { trickScore = n; }
    /// Adds n.
    void setQuestCompleted(int n) { questCompleted += n; }
    /// Adds n.
    void setTreasuresFound(int n) { treasuresFound += n; }
    /// Assigns: the thunders the run's completed missions pay. They are paid with the run's
    /// thunders but score nothing, so the total the score sheet showed stays the run's total
    /// (and so the highscore and what is shared).
    void setMissionRewards(int n) { missionRewards = n; }

    int getThunderCollected() const { return thundersCollected; }
    int getAdrenalineCollected() const { return adrenalineCollected; }
    int getDistanceTraveled() const { return distanceTraveled; }
    int getTrickScore() const { return trickScore; }
    int getQuestCompleted() const { return questCompleted; }
    int getTreasureFounds() const { return treasuresFound; }
    int getMissionRewards() const { return missionRewards; }
    /// What the run pays into the player's money: thunders collected plus mission rewards,
    /// clamped to the int range.
    int getThundersEarned() const;

    /// distance + tricks + 20 per thunder + 50 per adrenaline + 2000 per mission + 5000 per
    /// chest. A total beyond the int range is clamped to it.
    int getTotalScore() const;

private:
    int thundersCollected = 0;
    int adrenalineCollected = 0;
    int distanceTraveled = 0;
    int trickScore = 0;
    int questCompleted = 0;
    int treasuresFound = 0;
    int missionRewards = 0;
};

} // namespace tavelorn
