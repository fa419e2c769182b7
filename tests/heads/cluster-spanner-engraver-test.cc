#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const names = "ClusterSpanner ClusterSpannerBeacon NoteHead";
char const *const shown
  = "(ClusterSpanner columns bounds) (ClusterSpannerBeacon positions)";
} // namespace

TEST (Cluster_spanner_engraver, clusters)
{
  check_engravers (
    {
      // Three steps, then a note whose column ends the cluster.
      {shown, "{ \\makeClusters { <c' e'>4 <d' g'> <e' c''> } f'4 }",
       "0 ClusterSpannerBeacon cluster-note-event Voice positions=(0 . 2)\n"
       "0 ClusterSpanner cluster-note-event Voice columns=(ClusterSpannerBeacon ClusterSpannerBeacon ClusterSpannerBeacon) bounds=(0 1/2)\n"
       "1/4 ClusterSpannerBeacon cluster-note-event Voice positions=(1 . 4)\n"
       "1/2 ClusterSpannerBeacon cluster-note-event Voice positions=(2 . 7)\n"
       "3/4 NoteHead note-event Voice\n"},
      // One step at the end of the music: one beacon is both bounds.
      {shown, "{ f'4 \\makeClusters { <c' g'>4 } }",
       "0 NoteHead note-event Voice\n"
       "1/4 ClusterSpannerBeacon cluster-note-event Voice positions=(0 . 4)\n"
       "1/4 ClusterSpanner cluster-note-event Voice columns=(ClusterSpannerBeacon) bounds=(1/4 1/4)\n"},
      // No pitch: the middle-C position; middle C at 6 moves the range.
      {shown,
       "{ #(make-music 'ClusterNoteEvent 'duration (vo:make-duration 2 0)) }",
       "0 ClusterSpannerBeacon cluster-note-event Voice positions=(0 . 0)\n"
       "0 ClusterSpanner cluster-note-event Voice columns=(ClusterSpannerBeacon) bounds=(0 0)\n"},
      {shown,
       "{ \\set middleCPosition = #6 \\makeClusters { <c' g'>4 } }",
       "0 ClusterSpannerBeacon cluster-note-event Voice positions=(6 . 10)\n"
       "0 ClusterSpanner cluster-note-event Voice columns=(ClusterSpannerBeacon) bounds=(0 0)\n"},
      // A step without a note column keeps the cluster open; a rest's
      // column ends it.
      {shown, "{ \\makeClusters { c'4 } s4 \\makeClusters { d'4 } r4"
              "  \\makeClusters { e'4 } }",
       "0 ClusterSpannerBeacon cluster-note-event Voice positions=(0 . 0)\n"
       "0 ClusterSpanner cluster-note-event Voice columns=(ClusterSpannerBeacon ClusterSpannerBeacon) bounds=(0 1/2)\n"
       "1/2 ClusterSpannerBeacon cluster-note-event Voice positions=(1 . 1)\n"
       "1 ClusterSpannerBeacon cluster-note-event Voice positions=(2 . 2)\n"
       "1 ClusterSpanner cluster-note-event Voice columns=(ClusterSpannerBeacon) bounds=(1 1)\n"},
    },
    names, true);
}
