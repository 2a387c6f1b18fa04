// Which of a README's blocks are run, and how its lines become commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readme/readme_examples.h"

namespace ostrake::testing {
namespace {

// A marked section between unmarked ones, with the kinds of lines and fences that must not be
// taken for commands or headings.
constexpr const char* kReadme = R"(# Title

```sh
make demo
```

## Exporting a scene

Some text.

*Tested: every command of this section runs.*

```sh
ostrake export a.json -o out.xml   # a comment after the command stays with it
# a comment line alone is no command

ostrake export a.json \
    -o b.xml
```

```
Wrote out.xml: output shown, not run
```

```python
## a heading inside a code block
```

```sh
ostrake convert m.gltf -o m.scene.json
```

### Unmarked subsection

```sh
not run: a subsection has its own mark
```

## Rendering

```sh
not run either
```
)";

TEST(readme_examples, OnlyTheShellBlocksOfMarkedSectionsRun) {
    const std::vector<ReadmeBlock> blocks = RunBlocks(kReadme);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].section, "Exporting a scene");
    EXPECT_EQ(blocks[0].commands, (std::vector<std::string>{
                                      "ostrake export a.json -o out.xml   # a comment after the command stays with it",
                                      "ostrake export a.json \\\n    -o b.xml",
                                  }));
    EXPECT_EQ(blocks[1].section, "Exporting a scene");
    EXPECT_EQ(blocks[1].commands, std::vector<std::string>{"ostrake convert m.gltf -o m.scene.json"});
}

TEST(readme_examples, SectionsSplitAtEveryHeadingOutsideCode) {
    std::vector<std::string> headings;
    for (const ReadmeSection& section : ReadmeSections(kReadme)) headings.push_back(section.heading);
    EXPECT_EQ(headings, (std::vector<std::string>{"", "Title", "Exporting a scene", "Unmarked subsection", "Rendering"}));
}

}  // namespace
}  // namespace ostrake::testing
