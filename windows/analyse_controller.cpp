// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_controller.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/messages.h"
#include "toolkit/error_box.h"
#include "toolkit/field_text.h"

namespace tessaplex {

// Hands each job to the thread pool with a stop flag and a promise, and turns the watcher's
// notifications into the controller's own signals. Start first drops the previous job through
// Stop, so at most one watcher is current. A job that runs to its end arrives in JobEnded, which
// emits either finished or failed, while a dropped one is disconnected and emits neither.
AnalyseController::AnalyseController(QObject* parent) : QObject(parent) {}

AnalyseController::~AnalyseController() { Stop(); }

void AnalyseController::Start(Work work) {
  Stop();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto* watcher = new QFutureWatcher<AnalyseFound>(this);
  // Both connections are made before setFuture, so that a job that ends very quickly cannot finish
  // unnoticed.
  connect(watcher, &QFutureWatcherBase::progressValueChanged, this,
          [this](int value) { emit progress(static_cast<double>(value) / kProgressSteps); });
  connect(watcher, &QFutureWatcherBase::finished, this, &AnalyseController::JobEnded);
  watcher_ = watcher;
  stop_ = stop;
  clock_.start();
  // The job holds its own share of the stop flag: it outlives the
  // controller when the window closes during a search.
  watcher->setFuture(QtConcurrent::run([work = std::move(work), stop](QPromise<AnalyseFound>& promise) {
    promise.setProgressRange(0, kProgressSteps);
    analysis::SearchControl control;
    control.stop = stop.get();
    control.progress = [&promise](double fraction) {
      promise.setProgressValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * kProgressSteps)));
    };
    promise.addResult(work(control));
  }));
}

void AnalyseController::Stop() {
  if (watcher_ == nullptr) return;
  // The flag reaches work that is already running, which has to poll it. Cancelling the future
  // alone would not interrupt that work.
  stop_->store(true);
  watcher_->future().cancel();
  // Whatever the watcher still has queued goes nowhere.
  watcher_->disconnect(this);
  watcher_->deleteLater();
  watcher_ = nullptr;
  stop_.reset();
}

void AnalyseController::JobEnded() {
  QFutureWatcher<AnalyseFound>* watcher = watcher_;
  // The state is cleared before any signal goes out, so a receiver sees an idle controller and may
  // call Start at once. The local pointer keeps the watcher reachable, and deleteLater leaves it
  // alive until control is back in the event loop.
  watcher_ = nullptr;
  stop_.reset();
  watcher->deleteLater();
  QFuture<AnalyseFound> future = watcher->future();
  std::shared_ptr<const AnalyseFound> found;
  try {
    // takeResult rethrows here what the work threw on its own thread. Qt wraps exceptions not
    // derived from QException in QUnhandledException, so the original is unpacked for its message.
    found = std::make_shared<const AnalyseFound>(future.takeResult());
  } catch (const QUnhandledException& failure) {
    emit failed(FromCp1252(messages::WithClosingPeriod(FailureMessage(failure.exception()))));
    return;
  } catch (...) {
    emit failed(FromCp1252(messages::WithClosingPeriod(FailureMessage(std::current_exception()))));
    return;
  }
  emit finished(std::move(found));
}

}  // namespace tessaplex
