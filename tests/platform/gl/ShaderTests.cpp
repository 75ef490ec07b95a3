/*
 * Checks the text of the shaders in both GLSL dialects, then has the driver compile them. The text
 * test needs no graphics context and compares the two variants of each stage. The compile test
 * makes a hidden context first and is skipped when there is none.
 */
#include "platform/gl/GlShaders.h"

#include "tests/platform/gl/GlTestContext.h"

#include <gtest/gtest.h>

namespace platform::gl::test {
namespace {

// Both tests walk this list, so a new stage is covered once it is added here; a vertex stage must
// also join the condition in the compile test.
constexpr ShaderStage kStages[] = {ShaderStage::WorldVertex,         ShaderStage::WorldFragment,
                                   ShaderStage::WorldFlatVertex,     ShaderStage::WorldFlatFragment,
                                   ShaderStage::WorldTexturedVertex, ShaderStage::WorldTexturedFragment,
                                   ShaderStage::UiVertex,            ShaderStage::UiFragment};

TEST(Shaders, EverySourceKeepsTheRulesOfBothDialects) {
  for (ShaderStage stage : kStages) {
    const std::string es = ShaderSource(stage, ShaderDialect::GlslEs300);
    const std::string core = ShaderSource(stage, ShaderDialect::Glsl330);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    EXPECT_EQ(core.rfind("#version 330 core\n", 0), 0u);
    // Compares from the first line break on, so a fix to one dialect's body has to reach the
    // other.
    EXPECT_EQ(es.substr(es.find('\n')), core.substr(core.find('\n'))) << "only the version line differs";
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
    EXPECT_EQ(es.find("gl_FragColor"), std::string::npos);
    EXPECT_EQ(es.find("layout("), std::string::npos);
    EXPECT_EQ(es.find("attribute "), std::string::npos);
    EXPECT_EQ(es.find("varying "), std::string::npos);
  }
}

TEST(Shaders, EverySourceCompilesInBothDialects) {
  test::GlTestContext context(16, 16);
  if (!context.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
  // Desktop OpenGL accepts ES 3.00 shaders through this extension, which became core in 4.3.
  const bool es3 = epoxy_has_gl_extension("GL_ARB_ES3_compatibility") || epoxy_gl_version() >= 43;
  for (ShaderDialect dialect : {ShaderDialect::Glsl330, ShaderDialect::GlslEs300}) {
    if (dialect == ShaderDialect::GlslEs300 && !es3) continue;  // the driver takes no ES shaders
    for (ShaderStage stage : kStages) {
      // A stage that is missing here would be compiled as a fragment shader.
      const bool vertex = stage == ShaderStage::WorldVertex || stage == ShaderStage::WorldFlatVertex ||
                          stage == ShaderStage::WorldTexturedVertex || stage == ShaderStage::UiVertex;
      const GLuint shader = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
      const std::string source = ShaderSource(stage, dialect);
      // Points into the string above, which must live until glShaderSource has copied it.
      const char* text = source.c_str();
      glShaderSource(shader, 1, &text, nullptr);
      glCompileShader(shader);
      GLint ok = 0;
      glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
      // Zeroed, so it prints as an empty text when the driver writes no log.
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      // A failed expectation does not end the test, so the shader is still deleted and the
      // remaining stages are tried.
      EXPECT_TRUE(ok) << source << "\n" << log;
      glDeleteShader(shader);
    }
  }
}

}  // namespace
}  // namespace platform::gl::test
