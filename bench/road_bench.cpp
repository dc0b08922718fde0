// The whole road through the plug-in's translators, as the host takes it: each benchmark input
// loaded from its file into a fresh detail, and a detail (loaded once, untimed) saved to bytes
// in memory. Rates count the file's bytes (the input's for a load, the saved file's for a save);
// "vs_memcpy" is that rate over a plain copy's of as many bytes in the same run.
//
// A save also counts its own peak memory: before each iteration the process's peak resident
// size is reset to its resident size (writing "5" to /proc/self/clear_refs) and the resident
// size read (VmRSS in /proc/self/status); after it, the peak (VmHWM). "save_peak_mb" is the
// largest growth of an iteration, in MiB, "save_peak_vs_file" that growth over the saved file's
// bytes. The detail and the sink the file goes to were made before and are not counted.
//
// The time splits into the stand-in host's own work ("stand_in_ms": its bulk calls and parallel
// loops, which the real host does in its own way) and the project's ("project_ms"), which is
// the sum of its stages ("decode_ms", "to_mesh_ms", "host_geometry_ms", "host_attributes_ms",
// "to_vtk_ms", "encode_ms"; each less the stand-in's work inside it), per iteration.
//
//     road_bench [benchmark flags] [--threads=N] [INPUTS]
//
// INPUTS is where the inputs are kept (bench/inputs.hpp); by default the build folder's
// bench-inputs, beside bench/, which compare_vtk.py uses too. --threads=N limits the host to N
// threads, as a user's thread limit does; the plug-in keeps its own threads to it too.

#include <benchmark/benchmark.h>

#include <GU/GU_Detail.h>
#include <UT/UT_IStream.h>
#include "host/standin/streams.h"
#include "host/standin/threads.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <streambuf>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/src/stages.hpp"
#include "inputs.hpp"
#include "memcpy_baseline.hpp"
#include "plugin/src/translators.hpp"

namespace {

namespace fs = std::filesystem;

// An in-memory stream's buffer that keeps its room from one save to the next.
class ByteSink : public std::streambuf {
 public:
  void clear() { bytes_.clear(); }
  std::size_t size() const { return bytes_.size(); }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    bytes_.insert(bytes_.end(), data, data + count);
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    bytes_.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::vector<char> bytes_;
};

// The stand-in's and the project's share of the timed iterations, as counters per iteration.
class Split {
 public:
  void start() {
    (void)common::take_stage_times();
    host_ = standin::hostNanoseconds();
  }
  void pause() {
    host_spent_ += standin::hostNanoseconds() - host_;
    const auto stages = common::take_stage_times();
    for (int s = 0; s < common::kStages; ++s) stages_[std::size_t(s)] += stages[std::size_t(s)];
  }
  void resume() { start(); }
  void stop(benchmark::State& state) {
    const double n = double(state.iterations());
    const auto ms = [n](double ns) { return benchmark::Counter(ns / 1e6 / n); };
    double project = 0;
    for (int s = 0; s < common::kStages; ++s) {
      if (stages_[std::size_t(s)] == 0) continue;
      state.counters[std::string(common::stage_name(common::Stage(s))) + "_ms"] = ms(double(stages_[std::size_t(s)]));
      project += double(stages_[std::size_t(s)]);
    }
    state.counters["stand_in_ms"] = ms(double(host_spent_));
    state.counters["project_ms"] = ms(project);
  }

 private:
  std::uint64_t host_ = 0;
  std::uint64_t host_spent_ = 0;
  std::array<std::uint64_t, common::kStages> stages_{};
};

template <class Translator>
bool load(GU_Detail& detail, const fs::path& path) {
  UT_IStream stream = standin::openFile(path.c_str());
  Translator translator;
  return translator.loadFromStream(&detail, stream).success();
}

template <class Translator>
void BM_Load(benchmark::State& state, const fs::path& path) {
  bench::CopyRatio ratio(fs::file_size(path));
  Split split;
  ratio.start();
  split.start();
  for (auto _ : state) {
    auto detail = std::make_unique<GU_Detail>();
    if (!load<Translator>(*detail, path)) {
      state.SkipWithError("the load failed");
      return;
    }
    benchmark::DoNotOptimize(detail->getNumPrimitives());
    // The reference library's read time leaves out freeing what it read; so does this one.
    state.PauseTiming();
    split.pause();
    ratio.pause();
    detail.reset();
    ratio.resume();
    split.resume();
    state.ResumeTiming();
  }
  split.pause();
  ratio.stop(state);
  split.stop(state);
}

// The detail loaded from `path`; only the last one asked for is kept.
struct Held {
  fs::path path;
  std::unique_ptr<GU_Detail> detail;
};
Held held;

template <class Translator>
const GU_Detail* loaded(const fs::path& path) {
  if (held.path != path || !held.detail) {
    held.detail.reset();
    auto fresh = std::make_unique<GU_Detail>();
    if (!load<Translator>(*fresh, path)) return nullptr;
    held = {path, std::move(fresh)};
  }
  return held.detail.get();
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when it cannot be read.
std::uint64_t status_bytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10) << 10;
    }
  }
  return 0;
}

// The growth of the resident size from start() to its peak before stop().
class PeakGrowth {
 public:
  void start() {
    std::ofstream("/proc/self/clear_refs") << "5";
    resident_ = status_bytes("VmRSS");
  }
  void stop() {
    const std::uint64_t peak = status_bytes("VmHWM");
    largest_ = std::max(largest_, peak > resident_ ? peak - resident_ : 0);
  }
  void count(benchmark::State& state, std::size_t file_bytes) const {
    state.counters["save_peak_mb"] = double(largest_) / double(1 << 20);
    state.counters["save_peak_vs_file"] = double(largest_) / double(file_bytes);
  }

 private:
  std::uint64_t resident_ = 0;
  std::uint64_t largest_ = 0;
};

template <class Translator>
void BM_Save(benchmark::State& state, const fs::path& path) {
  const GU_Detail* detail = loaded<Translator>(path);
  ByteSink sink;
  std::ostream out(&sink);
  Translator translator;
  if (!detail || !translator.saveToStream(detail, out).success()) {
    state.SkipWithError(detail ? "the save failed" : "the load failed");
    return;
  }
  bench::CopyRatio ratio(sink.size());
  Split split;
  PeakGrowth peak;
  ratio.start();
  split.start();
  for (auto _ : state) {
    state.PauseTiming();
    split.pause();
    ratio.pause();
    sink.clear();
    peak.start();
    ratio.resume();
    split.resume();
    state.ResumeTiming();
    if (!translator.saveToStream(detail, out).success()) {
      state.SkipWithError("the save failed");
      return;
    }
    benchmark::DoNotOptimize(sink.size());
    state.PauseTiming();
    split.pause();
    ratio.pause();
    peak.stop();
    ratio.resume();
    split.resume();
    state.ResumeTiming();
  }
  split.pause();
  ratio.stop(state);
  split.stop(state);
  peak.count(state, sink.size());
}

template <class Translator>
void add(const fs::path& path) {
  const std::string name = path.filename().string();
  for (auto* b : {benchmark::RegisterBenchmark(("BM_Load/" + name).c_str(), BM_Load<Translator>, path),
                  benchmark::RegisterBenchmark(("BM_Save/" + name).c_str(), BM_Save<Translator>, path)}) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  }
}

fs::path default_inputs() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path("bench-inputs") : self.parent_path().parent_path() / "bench-inputs";
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  constexpr std::string_view kThreads = "--threads=";
  if (!args.empty() && args.front().starts_with(kThreads)) {
    standin::setThreadLimit(std::atoi(args.front().c_str() + kThreads.size()));
    args.erase(args.begin());
  }
  if (args.size() > 1 || (!args.empty() && args.front().starts_with("--"))) {
    std::cerr << "usage: road_bench [benchmark flags] [--threads=N] [INPUTS]\n";
    return 2;
  }
  bench::InputFiles files;
  try {
    files = bench::ensure_inputs(args.size() == 1 ? fs::path(args.front()) : default_inputs());
  } catch (const std::exception& e) {
    std::cerr << "road_bench: " << e.what() << '\n';
    return 1;
  }
  common::set_stage_clock(standin::hostNanoseconds);
  add<GEO_VtuIO>(files.tets_vtu);
  add<GEO_Skelda>(files.tets_vtk);
  add<GEO_VtpIO>(files.surface_vtp);
  benchmark::RunSpecifiedBenchmarks();
  held.detail.reset();
  benchmark::Shutdown();
  return 0;
}
