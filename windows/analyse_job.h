// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One analysis or key search on a thread of its own, so that the window
// stays responsive. The work never touches a widget: its progress and its
// outcome are handed to the window's thread as queued calls, which Qt
// drops when the window is gone.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "analysis/analysis.h"

namespace tessaplex {

class AnalyseJob {
 public:
  // What the work hands back: anything the window wants, behind a shared
  // pointer so that it can travel in a queued call.
  using Outcome = std::shared_ptr<void>;
  using Work = std::function<Outcome(const analysis::SearchControl&)>;

  // Starts `work` at once on a new thread. `on_progress` (a fraction in
  // 0..1) and then `on_done` run on the thread of `receiver`, unless the
  // receiver is destroyed first. `on_done` gets the outcome, or null and
  // `error` (Windows-1252, the failure's message) when the work threw.
  AnalyseJob(QObject* receiver, Work work, std::function<void(double)> on_progress,
             std::function<void(Outcome outcome, std::string error)> on_done);
  // Sets the stop flag and waits for the thread to end.
  ~AnalyseJob();
  AnalyseJob(const AnalyseJob&) = delete;
  AnalyseJob& operator=(const AnalyseJob&) = delete;

  // Asks the work to end soon; it hands back what it had by then.
  void Stop() noexcept { stop_.store(true); }
  bool stopRequested() const noexcept { return stop_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tessaplex
