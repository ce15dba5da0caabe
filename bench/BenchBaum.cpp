// Building the project tree of a large device: the tree controller over an object map of n objects
// (a system object, folders, lines with functions and communication objects below them, handles in
// creation order), in full (InitTree, as loading a device does) and again keeping the states of
// every node (UpdateTree). The parent-handle index keeps both linear in n; the straight reading
// (one walk over the map per node) would grow with n squared.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "TCtrlTree.h"
#include "TDataBasis.h"
#include "TFormVerw.h"
#include "TTreeViewModel.h"

namespace {

class TBenchObjekt : public NobexBasic::TDataBasis
{
public:
    TBenchObjekt(int nHandle, int nParent, int nTyp, int nPos)
        : TDataBasis(nullptr, 1, nParent, "Objekt " + std::to_string(nHandle), nHandle), m_nTyp(nTyp)
    {
        SetPosId(nPos);
    }
    int GetTyp() const override { return m_nTyp; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 33; }

private:
    int m_nTyp;
};

// n objects: the system object, 8 folders, below each folder lines, below each line a function and
// two communication objects.
KavConfig::TFormVerw::MPointerList Geraet(int n)
{
    KavConfig::TFormVerw::MPointerList M;
    int nHandle = 1;
    M[nHandle] = std::make_unique<TBenchObjekt>(nHandle, 0, 109, 0);
    ++nHandle;
    for (int f = 0; f < 8; ++f)
        M[nHandle] = std::make_unique<TBenchObjekt>(nHandle, 1, 6390, f + 1), ++nHandle;
    int nZeile = 0;
    while (nHandle + 4 <= n)
    {
        const int nOrdner = 2 + nZeile % 8;
        const int nLinie = nHandle++;
        M[nLinie] = std::make_unique<TBenchObjekt>(nLinie, nOrdner, 6335, nZeile / 8 + 1);
        M[nHandle] = std::make_unique<TBenchObjekt>(nHandle, nLinie, 6377, 0), ++nHandle;
        M[nHandle] = std::make_unique<TBenchObjekt>(nHandle, nLinie, 806, 1), ++nHandle;
        M[nHandle] = std::make_unique<TBenchObjekt>(nHandle, nLinie, 806, 2), ++nHandle;
        ++nZeile;
    }
    return M;
}

void BM_InitTree(benchmark::State& state)
{
    const auto M = Geraet(static_cast<int>(state.range(0)));
    TTreeView Tree;
    Tree.OnCompare = [](TTreeView*, TTreeNode* p1, TTreeNode* p2, int& n) { KavConfig::TCtrlTree::Compare(p1, p2, n); };
    KavConfig::TCtrlTree Ctrl(&Tree);
    for (auto _ : state)
    {
        Ctrl.InitTree(M);
        Tree.AlphaSort(true);
        benchmark::DoNotOptimize(Tree.Items().Count());
    }
    state.counters["nodes"] = Tree.Items().Count();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InitTree)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity();

void BM_UpdateTree(benchmark::State& state)
{
    const auto M = Geraet(static_cast<int>(state.range(0)));
    TTreeView Tree;
    KavConfig::TCtrlTree Ctrl(&Tree);
    Ctrl.InitTree(M);
    Tree.FullExpand();
    for (auto _ : state)
    {
        Ctrl.UpdateTree(M);
        benchmark::DoNotOptimize(Tree.Items().Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UpdateTree)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
