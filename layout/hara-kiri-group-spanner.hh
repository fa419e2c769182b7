#ifndef HARA_KIRI_GROUP_SPANNER_HH
#define HARA_KIRI_GROUP_SPANNER_HH

class Grob;

// A staff that removes itself when it has nothing to show.
class Hara_kiri_group_spanner
{
public:
  static void consider_suicide (Grob *me);
  // ITEM keeps the group alive in the lines that hold it.
  static void add_interesting_item (Grob *me, Grob *item);
};

#endif // HARA_KIRI_GROUP_SPANNER_HH
