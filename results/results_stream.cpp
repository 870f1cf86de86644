#include "results/results_stream.h"

namespace kolbex::results {

ResultsStream::ResultsStream(std::ostream& out, ResultsTable* kept) : out_(out), kept_(kept) {
  for (auto& slot : ring_) slot = std::make_unique<CalculatedAnalysis>();
  buffer_ = header_row_numbers() + '\n' + header_row_headings() + '\n';
  writer_ = std::thread([this] { write_rows(); });
}

ResultsStream::~ResultsStream() { finish(); }

void ResultsStream::add(const CalculatedAnalysis& analysis) {
  std::size_t slot = 0;
  {
    std::unique_lock lock(mutex_);
    slot_free_.wait(lock, [this] { return filled_ - written_ < ring_size; });
    slot = filled_ % ring_size;
  }
  *ring_[slot] = analysis;  // the writer reads only the slots filled before this one
  {
    const std::lock_guard lock(mutex_);
    ++filled_;
  }
  slot_filled_.notify_one();
}

bool ResultsStream::finish() {
  if (writer_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    slot_filled_.notify_one();
    writer_.join();
    flush();
  }
  return static_cast<bool>(out_);
}

void ResultsStream::write_rows() {
  for (;;) {
    std::size_t from = 0, to = 0;
    {
      std::unique_lock lock(mutex_);
      slot_filled_.wait(lock, [this] { return filled_ > written_ || done_; });
      if (filled_ == written_) return;  // done, and everything written
      from = written_;
      to = filled_;
    }
    for (std::size_t i = from; i < to; ++i) {
      const CalculatedAnalysis& analysis = *ring_[i % ring_size];
      format_results_row(analysis, buffer_);
      buffer_ += '\n';
      if (kept_) kept_->append(analysis);
      if (buffer_.size() >= flush_size) flush();
    }
    {
      const std::lock_guard lock(mutex_);
      written_ = to;
    }
    slot_free_.notify_one();
  }
}

void ResultsStream::flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace kolbex::results
