#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "results/calculation.h"
#include "results/results_table.h"

namespace kolbex::results {

// The results table written as a stream of text: the two header rows, then each analysis's row in the
// order added, each ending in LF, as ResultsTable formats them. A second thread formats and writes the rows
// (through a buffer of fixed size) while the caller calculates the next analyses; the two meet in a ring of
// a few slots, so memory stays flat however many analyses pass. With `kept`, every row is also appended to
// that results table, by the writing thread.
class ResultsStream {
 public:
  explicit ResultsStream(std::ostream& out, ResultsTable* kept = nullptr);
  ~ResultsStream();
  ResultsStream(const ResultsStream&) = delete;
  ResultsStream& operator=(const ResultsStream&) = delete;

  // The next analysis: copied into a free slot of the ring (waiting for one when all are taken).
  void add(const CalculatedAnalysis& analysis);
  // Waits for every row to be written; false when the output failed. Nothing may be added after it.
  bool finish();

 private:
  static constexpr std::size_t ring_size = 64;
  static constexpr std::size_t flush_size = 1 << 18;

  void write_rows();
  void flush();

  std::ostream& out_;
  ResultsTable* kept_;
  std::string buffer_;  // the writer's
  std::array<std::unique_ptr<CalculatedAnalysis>, ring_size> ring_;
  std::mutex mutex_;
  std::condition_variable slot_filled_, slot_free_;
  std::size_t filled_ = 0, written_ = 0;  // analyses handed over, and formatted
  bool done_ = false;
  std::thread writer_;
};

}  // namespace kolbex::results
