// A* on a 64 x 128 trunk grid: the navigation agent's search against Boost
// Graph's astar_search on the same graph (same neighbours across the seam, same
// 10/14 step costs, same octile estimate). Prints microseconds per search for
// both, their ratio, and the heap allocations per search after warm-up.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include "bench/support/AllocCounter.h"
#include "game/nav/CylinderGridLayout.h"
#include "game/nav/CylinderNavAgent.h"

namespace {

using engine::Vector2;
using Clock = std::chrono::steady_clock;

constexpr int kColumns = 64;
constexpr int kRows = 128;
// Each round times all the pairs as one batch; the figures per search are that total divided by
// kPairs.
constexpr int kPairs = 2000;
constexpr int kRounds = 3;

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Cost between two node ids on a grid with nothing blocked. Ids run along the rows, so the column
// is id % kColumns and the row id / kColumns.
int Octile(int a, int b) {
  int dc = std::abs(a % kColumns - b % kColumns);
  // Columns close into a ring, so the shorter way round counts: columns 2 and 62 are 60 apart one
  // way but 4 across the seam.
  dc = std::min(dc, kColumns - dc);
  const int dr = std::abs(a / kColumns - b / kColumns);
  // Diagonal steps cover the smaller distance and straight ones the rest: 4 columns and 10 rows
  // cost 14 * 4 + 10 * 6 = 116.
  return 14 * std::min(dc, dr) + 10 * std::abs(dc - dr);
}

// Blocked cells can only lengthen a route, so this estimate never exceeds the true cost. A* needs
// that to find the cheapest route.
struct OctileHeuristic : boost::astar_heuristic<Graph, int> {
  explicit OctileHeuristic(Vertex goal) : goal_(goal) {}
  int operator()(Vertex v) const { return Octile(static_cast<int>(v), static_cast<int>(goal_)); }
  Vertex goal_;
};

// Thrown to leave astar_search, which would otherwise go on until it had no reachable vertex left
// to expand.
struct FoundGoal {};
struct GoalVisitor : boost::default_astar_visitor {
  explicit GoalVisitor(Vertex goal) : goal_(goal) {}
  // A vertex is examined when it is taken off the queue, and with this estimate its distance is
  // final by then. Stopping when the goal is first discovered could return a dearer route.
  void examine_vertex(Vertex v, const Graph&) const {
    if (v == goal_) throw FoundGoal{};
  }
  Vertex goal_;
};

// Keeps its buffers between searches, so that they are allocated once and not counted in every
// search. astar_search resets the maps at the start of each call. The graph is held by reference
// and must outlive this object.
struct BoostSearch {
  const Graph& g;
  std::vector<Vertex> pred;
  std::vector<int> dist, rank;
  std::vector<boost::default_color_type> color;
  std::vector<int> path;
  explicit BoostSearch(const Graph& graph)
      : g(graph),
        pred(num_vertices(graph)),
        dist(num_vertices(graph)),
        rank(num_vertices(graph)),
        color(num_vertices(graph)) {
    path.reserve(512);
  }
  // Cost of the route, or -1 when the goal cannot be reached.
  int Run(int start, int goal) {
    const auto index = get(boost::vertex_index, g);
    try {
      boost::astar_search(g, static_cast<Vertex>(start), OctileHeuristic(static_cast<Vertex>(goal)),
                          boost::predecessor_map(boost::make_iterator_property_map(pred.begin(), index))
                              .distance_map(boost::make_iterator_property_map(dist.begin(), index))
                              .rank_map(boost::make_iterator_property_map(rank.begin(), index))
                              .color_map(boost::make_iterator_property_map(color.begin(), index))
                              .visitor(GoalVisitor(static_cast<Vertex>(goal))));
    } catch (const FoundGoal&) {
      // Follows the predecessors back from the goal, so path runs goal first and leaves out the
      // start. Building it is part of the timed work.
      path.clear();
      for (Vertex v = static_cast<Vertex>(goal); v != static_cast<Vertex>(start); v = pred[v])
        path.push_back(static_cast<int>(v));
      return dist[static_cast<size_t>(goal)];
    }
    return -1;
  }
};

}  // namespace

int main() {
  // The trunk grid, with a fixed scatter of blocked cells (about 12 %).
  ug::CylinderNavGrid grid;
  ug::CylinderGridLayout::Lay(grid, 2.0f, 0.0f, 16.0f, kColumns, kRows);
  // A fixed seed, and mt19937's sequence is set by the standard, so every run gets the same
  // blocked cells and the same pairs.
  std::mt19937 rng(20261223u);
  for (auto& n : grid.navNodes)
    if (rng() % 100 < 12) n.nodeType = ug::NodeType_NBLOCK;
  // 64 * 127 - 1 = 8127, the last column of row 126. The node is made walkable whatever the
  // scatter drew for it.
  const int avatarStart = kColumns * (kRows - 1) - 1;
  grid.navNodes[static_cast<size_t>(avatarStart)].nodeType = ug::NodeType_NORMAL;

  // The same graph for Boost: an edge between two walkable neighbours, weight 10 or 14.
  Graph g(static_cast<size_t>(grid.NodeCount()));
  // Vertex numbers are node ids. Blocked nodes stay in the graph as vertices without edges, so ids
  // need no translation between the two searches.
  for (const auto& n : grid.navNodes) {
    if (n.nodeType != ug::NodeType_NORMAL) continue;
    for (int dir = 0; dir < 4; ++dir) {  // N, NE, E, SE: each undirected edge once
      const int m = grid.NextNodeIdByDir(dir, n.nodeId);
      if (m < 0 || grid.navNodes[static_cast<size_t>(m)].nodeType != ug::NodeType_NORMAL) continue;
      // Odd directions are the diagonals: NE (1) and SE (3) weigh 14, N (0) and E (2) weigh 10.
      boost::add_edge(static_cast<Vertex>(n.nodeId), static_cast<Vertex>(m), (dir % 2) ? 14 : 10, g);
    }
  }

  std::vector<int> walkable;
  for (const auto& n : grid.navNodes)
    if (n.nodeType == ug::NodeType_NORMAL) walkable.push_back(n.nodeId);
  std::vector<std::pair<int, int>> pairs;
  while (static_cast<int>(pairs.size()) < kPairs) {
    const int a = walkable[rng() % walkable.size()];
    const int b = walkable[rng() % walkable.size()];
    // A pair needs two different nodes, since ourCost reads the second node of the route. The same
    // pair may be drawn twice.
    if (a != b) pairs.emplace_back(a, b);
  }

  ug::CylinderNavAgent agent;
  agent.InitialiseForLevel(&grid);
  BoostSearch boostSearch(g);

  auto ours = [&](int a, int b) {
    const auto& s = grid.navNodes[static_cast<size_t>(a)];
    const auto& d = grid.navNodes[static_cast<size_t>(b)];
    // Runs before every search, so its time is part of the agent's figure.
    agent.StopMovement();
    return agent.PathFinding3(s.position, s.normal, d.position, d.normal, grid.NodeIdToGridId(a),
                              grid.NodeIdToGridId(b));
  };
  auto ourCost = [&](int a) {
    const auto& path = agent.GetPath();
    // The first leg is measured from the start node itself to path[1], and path[0] is not read.
    // Call this only after ours has succeeded for the same start, as it reads the agent's current
    // route.
    int cost = agent.GetDistance(grid.navNodes[static_cast<size_t>(a)], *path[1]);
    for (size_t k = 2; k < path.size(); ++k) cost += agent.GetDistance(*path[k - 1], *path[k]);
    return cost;
  };

  // Warm-up, and agreement on every route's cost.
  int found = 0, mismatches = 0;
  for (const auto& [a, b] : pairs) {
    const bool okOurs = ours(a, b);
    const int boostCost = boostSearch.Run(a, b);
    // Both must agree on whether a route exists and, if so, on its cost. The routes may differ,
    // since several can be equally cheap. ourCost is not called when the agent found nothing.
    if (okOurs != (boostCost >= 0) || (okOurs && ourCost(a) != boostCost)) ++mismatches;
    found += okOurs ? 1 : 0;
  }

  double oursUs = 1e30, boostUs = 1e30;
  long long oursAllocs = 0, boostAllocs = 0;
  for (int round = 0; round < kRounds; ++round) {
    long long before = bench::AllocationCount();
    auto t0 = Clock::now();
    for (const auto& [a, b] : pairs) ours(a, b);
    auto t1 = Clock::now();
    // Overwritten each round, so the last round's count is printed, while the times below keep the
    // fastest round.
    oursAllocs = bench::AllocationCount() - before;
    oursUs = std::min(oursUs, std::chrono::duration<double, std::micro>(t1 - t0).count() / kPairs);

    before = bench::AllocationCount();
    t0 = Clock::now();
    for (const auto& [a, b] : pairs) boostSearch.Run(a, b);
    t1 = Clock::now();
    boostAllocs = bench::AllocationCount() - before;
    boostUs = std::min(boostUs, std::chrono::duration<double, std::micro>(t1 - t0).count() / kPairs);
  }

  std::printf("A* on a %d x %d trunk grid, %zu walkable nodes, %d searches (%d found), best of %d rounds\n",
              kColumns, kRows, walkable.size(), kPairs, found, kRounds);
  std::printf("  CylinderNavAgent::PathFinding3   %8.2f us/search   %.2f allocations/search\n", oursUs,
              static_cast<double>(oursAllocs) / kPairs);
  std::printf("  boost::astar_search              %8.2f us/search   %.2f allocations/search\n", boostUs,
              static_cast<double>(boostAllocs) / kPairs);
  std::printf("  ratio ours / boost               %8.3f\n", oursUs / boostUs);
  std::printf("  routes whose cost differs        %8d\n", mismatches);
  // Only a disagreement on routes fails the run; the timings never do.
  return mismatches == 0 ? 0 : 1;
}
