#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/scene/Director.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"

/// The set-up the game's benchmarks share.
class BenchSetup {
public:
    /// Timed in microseconds; BENCH_ITERATIONS, when set, fixes the iterations (the quick run).
    static void inFrames(benchmark::internal::Benchmark* benchmark) {
        if (const char* count = std::getenv("BENCH_ITERATIONS")) {
            benchmark->Iterations(std::max(1, std::atoi(count)));
        }
        benchmark->Unit(benchmark::kMicrosecond);
    }

    /// Saved data in the temporary folder `name` (emptied first when `fresh`), silent audio.
    static void useDataFolder(const std::string& name, bool fresh) {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
        if (fresh) {
            std::filesystem::remove_all(data);
        }
        std::filesystem::create_directories(data);
        engine::FileUtils::getInstance().setWritablePath(data.string());
        engine::KeyValueStore::getInstance().open((data / "tavelorn.db").string());
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
    }

    /// The renderer draws to a 1280 x 720 recording device that keeps no draws (no GPU).
    static void useRecordingDevice() {
        auto device = std::make_unique<engine::RecordingDevice>(1280, 720);
        device->setRecordDraws(false);
        engine::Renderer::getInstance()->setDevice(std::move(device));
    }

    /// As useRecordingDevice, with the director emptied and drawing through the renderer.
    static void useRecordingDirector() {
        useRecordingDevice();
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setSceneRenderer(engine::Renderer::getInstance());
    }
};
