// The whole road through the plug-in's translators, as the host takes it: each benchmark input
// loaded from its file into a fresh detail, and a detail (loaded once, untimed) saved to bytes
// in memory. Rates count the file's bytes (the input's for a load, the saved file's for a save);
// "vs_memcpy" is that rate over a plain copy's of as many bytes in the same run.
//
//     road_bench [benchmark flags] [INPUTS]
//
// INPUTS is where the inputs are kept (bench/inputs.hpp); by default the build folder's
// bench-inputs, beside bench/, which compare_vtk.py uses too.

#include <benchmark/benchmark.h>

#include <GU/GU_Detail.h>
#include <UT/UT_IStream.h>
#include <standin/streams.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "inputs.hpp"
#include "memcpy_baseline.hpp"
#include "plugin/translators.hpp"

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

template <class Translator>
bool load(GU_Detail& detail, const fs::path& path) {
  UT_IStream stream = standin::openFile(path.c_str());
  Translator translator;
  return translator.loadFromStream(&detail, stream).success();
}

template <class Translator>
void BM_Load(benchmark::State& state, const fs::path& path) {
  bench::CopyRatio ratio(fs::file_size(path));
  ratio.start();
  for (auto _ : state) {
    auto detail = std::make_unique<GU_Detail>();
    if (!load<Translator>(*detail, path)) {
      state.SkipWithError("the load failed");
      return;
    }
    benchmark::DoNotOptimize(detail->getNumPrimitives());
    // The reference library's read time leaves out freeing what it read; so does this one.
    state.PauseTiming();
    ratio.pause();
    detail.reset();
    ratio.resume();
    state.ResumeTiming();
  }
  ratio.stop(state);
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
  ratio.start();
  for (auto _ : state) {
    sink.clear();
    if (!translator.saveToStream(detail, out).success()) {
      state.SkipWithError("the save failed");
      return;
    }
    benchmark::DoNotOptimize(sink.size());
  }
  ratio.stop(state);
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
  if (argc > 2) {
    std::cerr << "usage: road_bench [benchmark flags] [INPUTS]\n";
    return 2;
  }
  bench::InputFiles files;
  try {
    files = bench::ensure_inputs(argc == 2 ? fs::path(argv[1]) : default_inputs());
  } catch (const std::exception& e) {
    std::cerr << "road_bench: " << e.what() << '\n';
    return 1;
  }
  add<GEO_VtuIO>(files.tets_vtu);
  add<GEO_Skelda>(files.tets_vtk);
  add<GEO_VtpIO>(files.surface_vtp);
  benchmark::RunSpecifiedBenchmarks();
  held.detail.reset();
  benchmark::Shutdown();
  return 0;
}
