#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "station/test_plan.h"
#include "temp_folder.h"

using namespace vr52lq;

namespace {
// Knows "beep", "read-inputs" and "read-tag [--verify-e1]"; a file argument
// of "upload-list" becomes one under the plan's folder.
std::optional<std::string> fakeCheck(std::vector<std::string>& words, const std::string& folder)
{
    if (words[0] == "beep" || words[0] == "read-inputs")
        return words.size() == 1 ? std::nullopt : std::optional<std::string>("beep não tem argumentos");
    if (words[0] == "read-tag")
        return words.size() == 1 || words[1] == "--verify-e1" ? std::nullopt
                                                              : std::optional<std::string>("opção inválida");
    if (words[0] == "write-serial")
        return words.size() == 2 && words[1].find_first_not_of("0123456789") == std::string::npos
                   ? std::nullopt
                   : std::optional<std::string>("NUMERO inválido: " + words[1]);
    if (words[0] == "upload-list" && words.size() == 2) {
        words[1] = folder + "/" + words[1];
        return std::nullopt;
    }
    return "comando desconhecido: " + words[0];
}

TestPlan parse(const std::string& text)
{
    return ParseTestPlan(text, "arquivo", "/planos", fakeCheck);
}
} // namespace

TEST(ParseTestPlan, ReadsStepsExpectationsAndSettings)
{
    const TestPlan plan = parse("# Teste final\r\n"
                                "nome:  Teste final  \r\n"
                                "continuar: sim\r\n"
                                "\r\n"
                                "beep   # um apito\r\n"
                                "read-inputs => E1: 1;  E2: 0 ;\r\n"
                                "upload-list \"lista #2 {unidade}.txt\"\n"
                                "write-serial {unidade} => {unidade}");
    EXPECT_EQ(plan.name, "Teste final");
    EXPECT_TRUE(plan.continueOnFailure);
    ASSERT_EQ(plan.steps.size(), 4u);
    EXPECT_EQ(plan.steps[0].line, 5);
    EXPECT_EQ(plan.steps[0].text, "beep");
    EXPECT_EQ(plan.steps[1].words, std::vector<std::string>{"read-inputs"});
    EXPECT_EQ(plan.steps[1].expected, (std::vector<std::string>{"E1: 1", "E2: 0"}));
    // A quoted word keeps its blanks and its "#"; the check's folder goes
    // before a name that keeps its placeholder.
    EXPECT_EQ(plan.steps[2].words[1], "/planos/lista #2 {unidade}.txt");
    EXPECT_EQ(plan.steps[3].words, (std::vector<std::string>{"write-serial", "{unidade}"}));
    EXPECT_EQ(plan.hash.size(), 64u);
}

TEST(ParseTestPlan, NamesThePlanAfterItsFileAndHashesItsBytes)
{
    const TestPlan a = parse("beep\n");
    const TestPlan b = parse("beep\r\n");
    EXPECT_EQ(a.name, "arquivo");
    EXPECT_FALSE(a.continueOnFailure);
    EXPECT_NE(a.hash, b.hash); // the bytes, not what they mean
}

TEST(ParseTestPlan, RefusesAWrongPlanWholeNamingItsLine)
{
    const struct {
        const char* text;
        int line;
        const char* reason; // part of the message
    } cases[] = {
        {"beep\nfaz-cafe\n", 2, "comando desconhecido: faz-cafe"},
        {"beep\nread-tag --loud\n", 2, "opção inválida"},
        {"read-inputs =>\n", 1, "nada depois de \"=>\""},
        {"read-inputs => ; ;\n", 1, "nada depois de \"=>\""},
        {"=> E1: 1\n", 1, "falta o comando"},
        {"beep\nupload-list \"lista.txt\n", 2, "aspas sem fim"},
        {"write-serial {serie}\n", 1, "marcador desconhecido {serie}"},
        {"read-inputs => {Unidade}\n", 1, "marcador desconhecido {Unidade}"},
        {"continuar: talvez\nbeep\n", 1, "pede sim ou não"},
        {"nome: A\nnome: B\nbeep\n", 2, "já tem nome"},
        {"nome:\nbeep\n", 1, "sem o nome"},
        {"# só comentários\nnome: Vazio\n\n", 0, "não tem passos"},
        {"", 0, "não tem passos"},
        // A value of the placeholder's kind is checked: a code is a number.
        {"write-serial x{unidade}\n", 1, "NUMERO inválido: x1"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PlanError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << " -> " << e.what();
            if (c.line > 0) {
                EXPECT_TRUE(std::string(e.what()).starts_with("Linha " + std::to_string(c.line) + ": ")) << e.what();
            }
        }
    }
}

TEST(ParseTestPlan, TakesUtf8AndWindows1252Alike)
{
    const std::string utf8 = "nome: Inspe\xC3\xA7\xC3\xA3o\nbeep\n";
    const std::string marked = "\xEF\xBB\xBFnome: Inspe\xC3\xA7\xC3\xA3o\nbeep\n";
    const std::string win1252 = "nome: Inspe\xE7\xE3o\nbeep\n";
    for (const std::string& text : {utf8, marked, win1252})
        EXPECT_EQ(parse(text).name, "Inspe\xC3\xA7\xC3\xA3o");
    try {
        parse("\xEF\xBB\xBF" "beep\nnome: Inspe\xE7\xE3o\n");
        ADD_FAILURE() << "accepted bytes that are not UTF-8 after the mark";
    } catch (const PlanError& e) {
        EXPECT_EQ(e.line, 2);
    }
}

TEST(ReadTestPlan, NamesAFileItCannotReadAndResolvesAgainstItsFolder)
{
    TempFolder folder;
    EXPECT_THROW(ReadTestPlan(folder.path("nenhum.txt"), fakeCheck), PlanError);
    EXPECT_THROW(ReadTestPlan(folder.dir().string(), fakeCheck), PlanError);
    std::ofstream(folder.path("final.txt")) << "upload-list lista.txt\n";
    const TestPlan plan = ReadTestPlan(folder.path("final.txt"), fakeCheck);
    EXPECT_EQ(plan.name, "final");
    EXPECT_EQ(plan.steps[0].words[1], folder.dir().string() + "/lista.txt");
}

TEST(WithPlaceholders, ReplacesTheFourAndSaysWhichHasNoValue)
{
    const PlanValues values{"A17", "Ana", "Linha 2", "2026-12-31"};
    EXPECT_EQ(WithPlaceholders("{unidade}/{operador}/{estacao}/{data}/{outro}", values),
              "A17/Ana/Linha 2/2026-12-31/{outro}");
    const TestPlan plan = parse("beep\nread-inputs => {operador}\n");
    EXPECT_EQ(MissingPlanValue(plan, values), std::nullopt);
    EXPECT_EQ(MissingPlanValue(plan, PlanValues{"A17", "", "", ""}), "{operador}");
}
