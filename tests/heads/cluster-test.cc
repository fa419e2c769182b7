/*
 * Checks how clusters are drawn, how high their beacons are and when they count as cross-staff.
 * Most checks are Scheme expressions: helpers build a small grob tree, the cluster callbacks run
 * on it, and the printed value and the log are compared with the expected text. Stencils are first
 * reduced to lists of rounded boxes and polygons. The last test calls the C++ drawing function
 * directly, with point lists that are empty. Both tests must define the helpers before they use
 * them.
 */
#include "heads-fixture.hh"

#include "cluster.hh"
#include "grob.hh"
#include "stencil.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// Defines the Scheme names the tests use. The two staves share one parent, which is also the
// horizontal parent of the columns and clusters, so that positions in different columns and staves
// can be compared.
void
define_cluster_helpers ()
{
  // This has to come first: the Scheme text below calls staff and item as soon as it is evaluated,
  // to make its staves and their root.
  start_heads ();
  // The beacons given to cluster must be in order from left to right, as the first and last become
  // its bounds; an empty list leaves it without bounds. In shapes, a box's left and bottom are
  // distances outward from the origin and so are subtracted: 0.125 gives -0.125. Translations add
  // up on the way down. An expression of an unknown kind yields nothing, and drawn passes on a
  // value that is no stencil, so "()" can mean an empty drawing or an empty list from print.
  eval_text (R"((begin
    (define five (staff '()))
    (define other (staff '()))
    (define root (item 'TestRoot '((meta . ((interfaces . (grob-interface)))))))
    (vo:grob-set-parent! five 1 root)
    (vo:grob-set-parent! other 1 root)
    (define (beacon rank x lo hi . staff-of)
      (let ((c (column rank)))
        (vo:grob-set-parent! c 0 root)
        (vo:grob-translate-axis! c x 0)
        (in c (on (if (null? staff-of) five (car staff-of))
                  (item 'ClusterSpannerBeacon `((positions . (,lo . ,hi))))))))
    (define (cluster props beacons)
      (let ((s (on five (spanner 'ClusterSpanner props))))
        (vo:grob-set-parent! s 0 root)
        (if (pair? beacons)
            (begin (vo:spanner-set-bound! s -1 (car beacons))
                   (vo:spanner-set-bound! s 1 (car (last-pair beacons)))))
        (link s 'columns beacons)
        s))
    ;; What a stencil draws: boxes (box left right bottom top) and
    ;; polygons (polygon (x . y) ...), rounded.
    (define (shapes expr dx dy)
      (cond ((not (pair? expr)) '())
            ((eq? (car expr) 'round-filled-box)
             (list (cons 'box (map round3
                                   (list (- dx (list-ref expr 1))
                                         (+ dx (list-ref expr 2))
                                         (- dy (list-ref expr 3))
                                         (+ dy (list-ref expr 4)))))))
            ((eq? (car expr) 'polygon)
             (let loop ((l (cadr expr)) (acc '()))
               (if (or (null? l) (null? (cdr l)))
                   (list (cons 'polygon (reverse acc)))
                   (loop (cddr l) (cons (cons (round3 (+ dx (car l)))
                                              (round3 (+ dy (cadr l))))
                                        acc)))))
            ((eq? (car expr) 'translate-stencil)
             (shapes (caddr expr) (+ dx (car (cadr expr))) (+ dy (cdr (cadr expr)))))
            ((eq? (car expr) 'combine-stencil)
             (apply append (map (lambda (e) (shapes e dx dy)) (cdr expr))))
            ((eq? (car expr) 'grob-cause) (shapes (caddr expr) dx dy))
            (else '())))
    (define (drawn s)
      (let ((st (vo:cluster::print s)))
        (if (vo:stencil? st) (shapes (vo:stencil-expr st) 0 0) st)))
    (define (three style . more)
      (cluster `((style . ,style) ,@more)
               (list (beacon 1 0 -2 0) (beacon 2 2 0 2) (beacon 3 4 -1 1))))))");
}
} // namespace

// Beacon positions are halved into staff spaces: -2 to 0 is drawn from -1.0 to 0.0, and padding
// 0.5 makes that -1.5 to 0.5. Centred boxes meet halfway between columns and reach 0.125 further:
// the column at 2 has neighbours at 0 and 4, so its box runs from 0.875 to 3.125. Left-sided
// stairs take the height of the column where a box starts, right-sided ones that of the column
// where it ends.
TEST (Cluster, shapes_and_heights)
{
  // An entry holds an expression, its printed value and, where messages are expected, the log
  // text.
  define_cluster_helpers ();
  check_heads ({
    // One step: the stairs at the sides draw nothing, the centred ones a
    // box h/4 wide, the ramp a rectangle h/2 wide.
    {"(drawn (cluster '((style . leftsided-stairs) (padding . 0)) (list (beacon 1 0 -2 2))))", "()"},
    {"(drawn (cluster '((style . rightsided-stairs) (padding . 0)) (list (beacon 1 0 -2 2))))", "()"},
    {"(drawn (cluster '((style . centered-stairs) (padding . 0)) (list (beacon 1 0 -2 2))))", "((box -0.125 0.125 -1.0 1.0))"},
    {"(drawn (cluster '((style . ramp) (padding . 0)) (list (beacon 1 0 -2 2))))", "((polygon (0.0 . 0.75) (0.0 . 0.75) (0.0 . -0.75) (0.0 . -0.75)))"},
    // Three columns at 0, 2 and 4, each box as high as its column.
    {"(drawn (three 'centered-stairs '(padding . 0)))", "((box 2.875 4.125 -0.5 0.5) (box 0.875 3.125 0.0 1.0) (box -0.125 1.125 -1.0 0.0))"},
    {"(drawn (three 'leftsided-stairs '(padding . 0)))", "((box 1.875 4.125 0.0 1.0) (box -0.125 2.125 -1.0 0.0))"},
    {"(drawn (three 'rightsided-stairs '(padding . 0)))", "((box 1.875 4.125 -0.5 0.5) (box -0.125 2.125 0.0 1.0))"},
    {"(drawn (three 'ramp '(padding . 0)))", "((polygon (0.5 . -0.145) (2.033 . 0.731) (3.5 . 0.311) (3.5 . -0.169) (1.967 . 0.269) (0.5 . -0.569)))"},
    {"(drawn (three 'centered-stairs '(padding . 0.5)))", "((box 2.875 4.125 -1.0 1.0) (box 0.875 3.125 -0.5 1.5) (box -0.125 1.125 -1.5 0.5))"},
    {"(drawn (three 'ramp '(padding . 0.5)))", "((polygon (0.5 . 0.355) (2.033 . 1.231) (3.5 . 0.811) (3.5 . -0.669) (1.967 . -0.231) (0.5 . -1.069)))"},
    // A piece with a piece after it runs on to its right bound at the
    // height of the next piece's first column.
    {"(let* ((whole (cluster '((style . centered-stairs) (padding . 0)) '()))"
     "       (ps (pieces whole 2)) (a (car ps)) (b (cadr ps))"
     "       (b1 (beacon 4 0 -2 0)) (b2 (beacon 5 2 0 2)) (end (beacon 6 3 0 0))"
     "       (b3 (beacon 7 10 2 4)))"
     "  (link a 'columns (list b1 b2)) (link b 'columns (list b3))"
     "  (vo:spanner-set-bound! a -1 b1) (vo:spanner-set-bound! a 1 end)"
     "  (vo:spanner-set-bound! b -1 b3) (vo:spanner-set-bound! b 1 b3)"
     "  (list (drawn a) (drawn b)))",
     "(((box 2.375 3.125 1.0 2.0) (box 0.875 2.625 0.0 1.0) (box -0.125 1.125 -1.0 0.0))"
     " ((box -0.125 0.125 1.0 2.0)))"},
    // Beacon heights: half staff spaces; reversed ones unscaled; others
    // nothing.
    {"(map (lambda (p) (vo:cluster-beacon::height"
     "                   (item 'ClusterSpannerBeacon `((positions . ,p)))))"
     "     '((1 . 3) (3 . 1) (1 . x) 5))",
     "((0.5 . 1.5) (3.0 . 1.0) (0.0 . 0.0) (0.0 . 0.0))"},
    {"(vo:cluster::calc-cross-staff (three 'ramp))", "#f"},
    {"(vo:cluster::calc-cross-staff"
     "  (cluster '() (list (beacon 1 0 0 1) (beacon 2 1 0 1 other))))",
     "#t"},
    // Failures.
    {"(drawn (three 'wobbly))", "()", "warning: unknown cluster style `wobbly'\n"},
    {"(drawn (three \"ramp\"))", "()",
     "programming error: ClusterSpanner.style should be defined as a symbol.\n"
     "continuing, cross fingers\n"},
    {"(let ((s (cluster '() '()))) (list (drawn s) (vo:grob-property s 'style)))", "(() ())", "warning: junking empty cluster\n"},
    {"(vo:cluster::print (item 'ClusterSpannerBeacon '()))", "()",
     "programming error: Cluster::print (): not a spanner\n"
     "continuing, cross fingers\n"},
  });
}

// Printing an empty cluster stops earlier, with the "junking empty cluster" warning, so this
// message is tested by a direct call. The capture starts after the cluster is built and thus holds
// just what the call logs.
TEST (Cluster, no_points)
{
  // The helper three, used in the next line, comes from this call; the test does not depend on the
  // other one having run.
  define_cluster_helpers ();
  Grob *g = unsmob<Grob> (scm_c_eval_string ("(three 'ramp)"));
  ASSERT_TRUE (g);
  Log_capture capture;
  EXPECT_TRUE (brew_cluster_piece (g, {}, {}).is_empty ());
  EXPECT_NE (capture.text ().find ("programming error: no points provided"),
             std::string::npos)
    << capture.text ();
}
