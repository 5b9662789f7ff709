// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the analysis window's jobs, one at a time, on Qt's global thread
// pool, and reports on the thread it lives on. It never waits for a job:
// stopping one, starting another or destroying the controller returns at
// once, and the job it leaves ends in the background with its result
// dropped. Owns no widget.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "analysis/analysis.h"
#include "windows/analyse_job.h"

template <typename T>
class QFutureWatcher;

namespace tessaplex {

class AnalyseController : public QObject {
  Q_OBJECT

 public:
  // The work of one job. It runs on another thread, so it must own or
  // share everything it reads; it should end soon once control.stop is
  // set. What it throws is reported by failed().
  using Work = std::function<AnalyseFound(const analysis::SearchControl& control)>;

  // The progress of a job is counted in thousandths.
  static constexpr int kProgressSteps = 1000;

  explicit AnalyseController(QObject* parent = nullptr);
  // Drops a running job (Stop).
  ~AnalyseController() override;
  AnalyseController(const AnalyseController&) = delete;
  AnalyseController& operator=(const AnalyseController&) = delete;

  // Starts `work`, dropping a job that still runs.
  void Start(Work work);
  // Drops the running job: sets its stop flag and returns at once. The
  // job's later progress, result or failure is never reported. Does
  // nothing when no job runs.
  void Stop();

  // Whether a job runs (started and neither finished, failed nor dropped).
  [[nodiscard]] bool busy() const { return watcher_ != nullptr; }
  // Milliseconds since the running or last job started.
  [[nodiscard]] qint64 elapsedMs() const { return clock_.elapsed(); }

 signals:
  // A fraction in 0..1, a few times a second at most.
  void progress(double fraction);
  // The job's result; busy() is already false.
  void finished(std::shared_ptr<const AnalyseFound> found);
  // The job threw: its message (FailureMessage) by the error box's
  // closing-period rule; busy() is already false.
  void failed(const QString& message);

 private:
  void JobEnded();

  QFutureWatcher<AnalyseFound>* watcher_ = nullptr;  // child; null when idle
  std::shared_ptr<std::atomic<bool>> stop_;          // shared with the job
  QElapsedTimer clock_;
};

}  // namespace tessaplex
