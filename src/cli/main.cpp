/*
 * Entry point of chenglan-cli: --version and --help are answered before a Qt application exists.
 * Then the first argument is matched against kCommands, and the rest go to that command's run
 * function, whose return is the exit code. The same table yields the help text, one usage line per
 * command.
 */
#include "cli/commands.h"
#include "cli/refdata.h"
#include "platform/programinfo.h"

#include <QCoreApplication>

#include <cstdio>
#include <iterator>

namespace {

// One command a line.
// clang-format off
const CliCommand kCommands[] = {
    {"help", "help                      列出命令", nullptr},
    {"refdata", "refdata area|bank|outlet 源文件 | package 压缩包.tar.gz | restore [--dry-run] [--data-dir 目录]  更新或恢复他行信息文件", RunRefData},
    {"outlets", "outlets --bank 行别 --area 地区 [--data-dir 目录]  列出网点联行号", RunOutlets},
    {"capitals", "capitals AMOUNT           把金额写成大写（1234.5 -> 壹仟贰佰叁拾肆元伍角）", RunCapitals},
    {"sheet", "sheet dump 文件 [--sheet N] | sheet write 输出文件  显示工作表 / 把制表符分隔的标准输入写成工作簿", RunSheet},
    {"receipt", "receipt --flow|--detail 字段.json -o 输出.pdf  按查询结果的字段生成电子回单PDF", LaunchReceipt},
    {"paydeduct", "paydeduct convert --template 模板.xml 输入 [--from N] [--to M] [--sep S] -o 输出 | paydeduct template show 模板.xml | paydeduct results 结果文件 --template 模板.xml [--failed -o 输出]  转换代发代扣文件 / 显示模板 / 浏览结果文件（或导出失败记录）", RunPayDeduct},
    {"batch", "batch check 文件 | from-sheet 表格 输出.txt [--data-dir 目录]  检查或转换批量付款文件", RunBatch},
    {"browse", "browse flow|detail 文件 [--pdf 输出.pdf --rows 3,7,12] [--export 输出.xlsx]  浏览转账流水或交易明细文件 / 打印凭证 / 导出明细", LaunchBrowse},
    {"fiscal", "fiscal check 文件          检查中央财政支付文件（文本或表格）", RunFiscal},
};
// clang-format on

QString helpText()
{
    QString help = QStringLiteral("用法: chenglan-cli 命令 [参数]\n命令:\n");
    for (const CliCommand& command : kCommands)
        help += QStringLiteral("  ") + QString::fromUtf8(command.usage) + u'\n';
    help += QStringLiteral("  --version                 显示版本\n"
                           "不给 --data-dir 时，安装的程序用 ~/.local/share/chenglan-client，"
                           "构建目录里的程序用程序所在的目录。\n");
    return help;
}

int printHelp()
{
    // Written as it stands: every line of helpText already ends in a newline.
    std::fputs(helpText().toUtf8().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // When AnswerVersionOrHelp yields a code, the program ends with it; it is given the same help
    // text that printHelp prints.
    if (const std::optional<int> answered = AnswerVersionOrHelp(argc, argv, "chenglan-cli", helpText()))
        return *answered;
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments[0] == u"help")
        return printHelp();
    for (const CliCommand& command : kCommands) {
        // The help entry has no run function, so it is only listed; "help" itself was answered
        // just above.
        if (command.run && arguments[0] == QLatin1StringView(command.name))
            return command.run(arguments.mid(1));
    }
    // An unknown name exits 2, the exit code of bad input.
    PrintErr(QStringLiteral("未知命令: ") + arguments[0] +
             QStringLiteral("（chenglan-cli --help 列出命令）"));
    return 2;
}
