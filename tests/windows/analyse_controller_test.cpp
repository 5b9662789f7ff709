// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's controller with work that the test holds at a
// gate: a result or a failure reaches the window's thread as a signal,
// and stopping, starting anew or destroying the controller never waits
// for the work, whose late result is dropped.

#include "windows/analyse_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>

#include "engine/error.h"
#include "modal_answer.h"

namespace tessaplex {
namespace {

// Holds a job until the test opens it; remembers what the job saw.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::atomic<bool> entered{false};
  std::atomic<bool> left{false};
  std::atomic<bool> saw_stop{false};

  void Open() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  // A controller that waited for the job would wait these 10 s, and the
  // test would see the job gone.
  void Pass(const analysis::SearchControl& control) {
    entered = true;
    std::unique_lock lock(mutex);
    opened.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    saw_stop = control.stop != nullptr && control.stop->load();
    left = true;
  }
};

AnalyseFound FoundWith(std::size_t enciphered) {
  AnalyseFound found;
  found.result.enciphered = enciphered;
  return found;
}

// What the controller said, in order.
struct Heard {
  std::vector<double> progress;
  std::vector<std::size_t> finished;  // the enciphered count of each result
  QStringList failed;

  explicit Heard(AnalyseController& controller) {
    QObject::connect(&controller, &AnalyseController::progress, [this](double f) { progress.push_back(f); });
    QObject::connect(
        &controller, &AnalyseController::finished,
        [this](const std::shared_ptr<const AnalyseFound>& found) { finished.push_back(found->result.enciphered); });
    QObject::connect(&controller, &AnalyseController::failed, [this](const QString& m) { failed << m; });
  }
  bool Anything() const { return !progress.empty() || !finished.empty() || !failed.empty(); }
  void Forget() {
    progress.clear();
    finished.clear();
    failed.clear();
  }
};

// Lets every job of the pool end and delivers what they queued.
void DrainJobs() {
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(AnalyseController, ReportsProgressAndTheResult) {
  AnalyseController controller;
  Heard heard(controller);
  controller.Start([](const analysis::SearchControl& control) {
    control.progress(0.25);
    return FoundWith(42);
  });
  EXPECT_TRUE(controller.busy());
  ASSERT_TRUE(testing::WaitUntil([&] { return !heard.finished.empty(); }, 10000));
  EXPECT_FALSE(controller.busy());
  EXPECT_EQ(heard.finished, std::vector<std::size_t>{42});
  ASSERT_FALSE(heard.progress.empty());
  EXPECT_EQ(heard.progress.back(), 0.25);
  EXPECT_TRUE(heard.failed.isEmpty());
}

TEST(AnalyseController, WhatTheWorkThrowsIsAMessageNeverTheEnd) {
  struct Case {
    std::function<void()> raise;
    const char* message;
    const char* reason;
  } cases[] = {
      {[] { throw Error("Der Text enth\xE4lt kein verschl\xFCsseltes Zeichen"); },
       "Der Text enthält kein verschlüsseltes Zeichen.", "the analysis' refusal, Windows-1252, in its own words"},
      {[] { throw std::bad_alloc(); }, "Zu wenig Arbeitsspeicher.", "a search too big for the memory"},
      {[] { throw std::invalid_argument("max_length"); }, "Interner Fehler: max_length.",
       "a fault of the program still ends as a message"},
      {[] { throw 7; }, "Interner Fehler.", "not even a standard exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    AnalyseController controller;
    Heard heard(controller);
    controller.Start([raise = c.raise](const analysis::SearchControl&) -> AnalyseFound {
      raise();
      return {};
    });
    ASSERT_TRUE(testing::WaitUntil([&] { return !heard.failed.isEmpty(); }, 10000));
    EXPECT_EQ(heard.failed, QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(heard.finished.empty());
    EXPECT_FALSE(controller.busy());
  }
}

TEST(AnalyseController, StopReturnsAtOnceAndTheLateResultIsDropped) {
  auto gate = std::make_shared<Gate>();
  AnalyseController controller;
  Heard heard(controller);
  controller.Start([gate](const analysis::SearchControl& control) {
    gate->Pass(control);
    control.progress(0.5);
    return FoundWith(1);
  });
  ASSERT_TRUE(testing::WaitUntil([&] { return gate->entered.load(); }, 10000));
  QCoreApplication::processEvents();
  heard.Forget();  // the start's progress 0
  controller.Stop();
  EXPECT_FALSE(gate->left) << "Stop waited for the job";
  EXPECT_FALSE(controller.busy());
  gate->Open();
  DrainJobs();
  EXPECT_TRUE(gate->saw_stop);
  EXPECT_FALSE(heard.Anything());
}

TEST(AnalyseController, ANewJobDropsTheOneStillRunning) {
  auto gate = std::make_shared<Gate>();
  AnalyseController controller;
  Heard heard(controller);
  controller.Start([gate](const analysis::SearchControl& control) {
    gate->Pass(control);
    return FoundWith(1);
  });
  ASSERT_TRUE(testing::WaitUntil([&] { return gate->entered.load(); }, 10000));
  controller.Start([](const analysis::SearchControl&) { return FoundWith(2); });
  EXPECT_FALSE(gate->left) << "Start waited for the job before";
  ASSERT_TRUE(testing::WaitUntil([&] { return !heard.finished.empty(); }, 10000));
  gate->Open();
  DrainJobs();
  EXPECT_TRUE(gate->saw_stop);
  EXPECT_EQ(heard.finished, std::vector<std::size_t>{2});
}

TEST(AnalyseController, DestroyingItLeavesTheJobToEndAlone) {
  auto gate = std::make_shared<Gate>();
  auto controller = std::make_unique<AnalyseController>();
  controller->Start([gate](const analysis::SearchControl& control) {
    gate->Pass(control);
    control.progress(1.0);
    return FoundWith(1);
  });
  ASSERT_TRUE(testing::WaitUntil([&] { return gate->entered.load(); }, 10000));
  controller.reset();
  EXPECT_FALSE(gate->left) << "the destructor waited for the job";
  gate->Open();
  DrainJobs();  // the job reports to nothing; a sanitizer build sees any use of the dead controller
  EXPECT_TRUE(gate->saw_stop);
}

}  // namespace
}  // namespace tessaplex
