// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_job.h"

#include <QMetaObject>
#include <QPointer>
#include <new>
#include <string>

#include "engine/error.h"
#include "engine/messages.h"

namespace tessaplex {

AnalyseJob::AnalyseJob(QObject* receiver, Work work, std::function<void(double)> on_progress,
                       std::function<void(Outcome, std::string)> on_done) {
  thread_ = std::thread(
      [this, receiver, work = std::move(work), on_progress = std::move(on_progress), on_done = std::move(on_done)] {
        analysis::SearchControl control;
        control.stop = &stop_;
        control.progress = [receiver, on_progress](double fraction) {
          QMetaObject::invokeMethod(
              receiver, [on_progress, fraction] { on_progress(fraction); }, Qt::QueuedConnection);
        };
        Outcome outcome;
        std::string error;
        try {
          outcome = work(control);
        } catch (const Error& e) {
          error = e.message();
        } catch (const std::bad_alloc&) {
          error = std::string(messages::kOutOfMemory);  // ASCII: the same in Windows-1252
        } catch (const std::exception& e) {
          error = std::string("Interner Fehler: ") + e.what();
        }
        QMetaObject::invokeMethod(
            receiver, [on_done, outcome = std::move(outcome), error = std::move(error)] { on_done(outcome, error); },
            Qt::QueuedConnection);
      });
}

AnalyseJob::~AnalyseJob() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace tessaplex
