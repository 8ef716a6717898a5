#pragma once
// The publisher services layer as far as the game uses it: a battle's start and end.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Morrowgate {

// Where the layer's reports go. The outside services are not reachable from the game itself,
// so the default back end appends each report to a file.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void GameStarted(int level) = 0;
    virtual void GameFinished(bool levelComplete, float score, int level) = 0;
};

// One JSON line per report, appended to a file (reports.jsonl in the data folder): each line
// whole or not at all, never through a link.
class FileAnalyticsBackend : public AnalyticsBackend {
public:
    explicit FileAnalyticsBackend(std::string path) : path_(std::move(path)) {}
    void GameStarted(int level) override;
    void GameFinished(bool levelComplete, float score, int level) override;

private:
    void Append(const std::string& line);
    std::string path_;
    bool failing_ = false;  // warned about; warns again only after a write succeeds
};

// Keeps every report, for tests.
class RecordingAnalyticsBackend : public AnalyticsBackend {
public:
    struct Report {
        bool started;
        int level;
        bool levelComplete;
        float score;
    };
    void GameStarted(int level) override { reports.push_back({true, level, false, 0.0f}); }
    void GameFinished(bool levelComplete, float score, int level) override {
        reports.push_back({false, level, levelComplete, score});
    }
    std::vector<Report> reports;
};

// The layer's own persisted records, kept apart from the game's keys by their prefix.
class MGDataManager {
public:
    static constexpr const char* GameCountKey = "MG_PLAYER_GAME_COUNT";
    int GetGameCount() const;
    void IncrementGameCount();
    // Counts a played level with its result.
    void IncrementLevelPlayed(int level, bool levelComplete);
    int GetLevelPlayed(int level, bool levelComplete) const;
};

class MGManager : public engine::Component {
public:
    static inline engine::Ref<MGManager> instance{"MGManager.instance"};

    // Makes the run's one instance on an object kept across scene loads.
    static MGManager* CreateInstance(engine::Runtime& runtime, std::shared_ptr<AnalyticsBackend> backend);

    void Awake() override;

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, float score);

    bool HasGameStarted = false;
    int currentLevel() const { return _currentLevel; }
    MGDataManager& dataManager() { return dataManager_; }
    void SetBackend(std::shared_ptr<AnalyticsBackend> backend) { backend_ = std::move(backend); }

private:
    int _currentLevel = 0;
    std::shared_ptr<AnalyticsBackend> backend_;
    MGDataManager dataManager_;
};

// Field-display attributes for an editor; they carry values and do nothing at run time.
struct MgBoolShowAttribute {
    std::string ConditionalSourceField;
    bool ShowWhenEqualToValue = false;
};

struct MgFlagShowAttribute {
    std::string ConditionalSourceField;
    std::vector<int> HideWhenEqualToValues;
    MgFlagShowAttribute() = default;
    template <class... E>
    explicit MgFlagShowAttribute(std::string field, E... values)
        : ConditionalSourceField(std::move(field)), HideWhenEqualToValues{static_cast<int>(values)...} {}
    void Setup(std::string conditionalSourceField, std::vector<int> hideWhenEqualToValues) {
        ConditionalSourceField = std::move(conditionalSourceField);
        HideWhenEqualToValues = std::move(hideWhenEqualToValues);
    }
};

struct MgReadOnlyAttribute {};

struct MgTagSelectorAttribute {
    bool UseDefaultTagFieldDrawer = false;
};

}  // namespace Morrowgate
