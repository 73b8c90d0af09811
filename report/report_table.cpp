// The report's sections line by line: titles, labels with their fields and
// number formats, and the verdicts with the checks they follow.
#include "report_table.h"

#include <array>

namespace gear::report {

namespace {

using G = TGearResults;

// The checks behind the verdict lines.
constexpr Check ChordOk1{&G::ChordOk1};
constexpr Check ChordOk2{&G::ChordOk2};
constexpr Check RollerOk1{&G::RollerOk1};
constexpr Check RollerOk2{&G::RollerOk2};
constexpr Check RollersOk{&G::RollerOk1, &G::RollerOk2};
constexpr Check NoUndercut1{&G::NoUndercut1};
constexpr Check NoUndercut2{&G::NoUndercut2};
constexpr Check NoInterference1{&G::NoInterference1};
constexpr Check NoInterference2{&G::NoInterference2};
constexpr Check BoundaryOnInvolute1{&G::BoundaryOnInvolute1};
constexpr Check BoundaryOnInvolute2{&G::BoundaryOnInvolute2};
constexpr Check CentreDistanceGiven{&G::CentreDistanceGiven};
constexpr Check InvoluteClear{&G::InvoluteClear};
constexpr Check TipClear{&G::TipClear};
constexpr Check CutterTipClear{&G::CutterTipClear};
constexpr Check NoTrimming{&G::NoTrimming};
constexpr Check RadialAssemblyClear{&G::RadialAssemblyClear};
constexpr Check TipsNotPointed{&G::TipsNotPointed};
constexpr Check ContactRatioOk{&G::ContactRatioOk};
constexpr Check TipOutsideN0{&G::TipOutsideN0};

constexpr ReportLine kBasicGeometry[] = {
    Title("Основные геометрические параметры:"),
    Empty(),
    Value("Делительное межосевое расстояние          = ", &G::A, Decimals3),
    External(Value("Коэффициент суммы смещений                = ", &G::XSum, Decimals3)),
    Internal(Value("Коэффициент разности смещений             = ", &G::XSum, Decimals3)),
    // The split the calculation chose: the workshop cuts by it.
    ValueIf(CentreDistanceGiven, "Коэффициент смещения            шестерни  = ", &G::X1, Decimals3),
    ValueIf(CentreDistanceGiven, "                                колеса    = ", &G::X2, Decimals3),
    Value("Угол профиля                              = ", &G::AlphaT, Degrees4),
    Value("Угол зацепления                           = ", &G::AlphaTw, Degrees4),
    Value("Межосевое расстояние                      = ", &G::Aw, Decimals3),
    Value("Делительный диаметр             шестерни  = ", &G::D1, Decimals3),
    Value("                                колеса    = ", &G::D2, Decimals3),
    Value("Передаточное число                        = ", &G::U, Decimals3),
    Value("Начальный диаметр               шестерни  = ", &G::Dw1, Decimals3),
    Value("                                колеса    = ", &G::Dw2, Decimals3),
    Value("Коэффициент воспринимаемого смещения      = ", &G::Y, Decimals3),
    Value("Коэффициент уравнительного  смещения      = ", &G::DeltaY, Decimals3),
    Value("Диаметр вершин зубьев           шестерни  = ", &G::Da1, Decimals3),
    Value("                                колеса    = ", &G::Da2, Decimals3),
    Value("Диаметр впадин                  шестерни  = ", &G::Df1, Decimals3),
    Value("                                колеса    = ", &G::Df2, Decimals3),
    Value("Высота зуба                     шестерни  = ", &G::H1, Decimals3),
    Value("                                колеса    = ", &G::H2, Decimals3),
    Value("Ширина венца                    шестерни  = ", &G::B1, Decimals3),
    Value("                                колеса    = ", &G::B2, Decimals3),
    // The ring's root comes from its machine mesh with the shaper cutter.
    Internal(Empty()),
    Internal(Title("Станочное зацепление долбяка с колесом:")),
    Internal(Empty()),
    Internal(Value("Делительный диаметр долбяка               = ", &G::D0, Decimals3)),
    Internal(Value("Диаметр вершин зубьев долбяка             = ", &G::Da0, Decimals3)),
    Internal(Value("Основной диаметр долбяка                  = ", &G::Db0, Decimals3)),
    Internal(Value("Угол станочного зацепления                = ", &G::AlphaTw0, Degrees4)),
    Internal(Value("Межосевое расстояние станочное            = ", &G::Aw0, Decimals3)),
};

constexpr ReportLine kTransverseProfile[] = {
    Empty(),
    Title("Параметры торцевого профиля:"),
    Empty(),
    Value("Основной диаметр                шестерни  = ", &G::Db1, Decimals3),
    Value("                                колеса    = ", &G::Db2, Decimals3),
    Text("Угол профиля зуба в точке на"),
    Value("окружности вершин               шестерни  = ", &G::AlphaA1, Degrees4),
    Value("                                колеса    = ", &G::AlphaA2, Degrees4),
    Text("Радиус кривизны профиля в"),
    Value("точке на окружности вершин      шестерни  = ", &G::RhoA1, Decimals3),
    Value("                                колеса    = ", &G::RhoA2, Decimals3),
    Text("Радиус кривизны активного"),
    Value("профиля зуба в нижней точке     шестерни  = ", &G::RhoP1, Decimals3),
    Value("                                колеса    = ", &G::RhoP2, Decimals3),
};

constexpr ReportLine kConstantChord[] = {
    Empty(),
    Title("Постоянная хорда и высота до постоянной хорды:"),
    Empty(),
    Value("Постоянная хорда зуба           шестерни  = ", &G::Sc1, Decimals3),
    Value("                                колеса    = ", &G::Sc2, Decimals3),
    Value("Высота до постоянной хорда      шестерни  = ", &G::Hc1, Decimals3),
    Value("                                колеса    = ", &G::Hc2, Decimals3),
    Value("Основной угол наклона зубьев              = ", &G::BetaB, Degrees4),
    Text("Радиус кривизны разноименных профилей зубьев"),
    Text("зубчатого колеса в точках определяющих"),
    Value("положение постоянной хорды      шестерни  = ", &G::RhoS1, Decimals3),
    Value("                                колеса    = ", &G::RhoS2, Decimals3),
    Blank(),
    Verdict(ChordOk1, "Постоянная хорда шестерни рассчитана правильно.",
            "Точки профилей для замера зубьев не лежат в"),
    Verdict(ChordOk1, "Условие roa>ros>rop выполнено.",
            "пределах активных профилей зубьев шестерни."),
    Verdict(ChordOk2, "Постоянная хорда колеса   рассчитана правильно.",
            "Точки профилей для замера зубьев не лежат в"),
    External(Verdict(ChordOk2, "Условие roa>ros>rop выполнено.",
                     "пределах активных профилей зубьев колеса.")),
    // The ring's active profile runs outward from its tip.
    Internal(Verdict(ChordOk2, "Условие roa<ros<rop выполнено.",
                     "пределах активных профилей зубьев колеса.")),
};

constexpr ReportLine kCommonNormal[] = {
    Empty(),
    Title("Длина общей нормали:"),
    Empty(),
    Text("Угол профиля в точке на"),
    Value("окружности диаметра dx=d+2xm    шестерни  = ", &G::AlphaX1, Degrees4),
    Value("                                колеса    = ", &G::AlphaX2, Degrees4),
    Text("Расчетное число зубьев в длине"),
    Value("общей нормали                   шестерни  = ", &G::Zw1, Whole),
    Value("                                колеса    = ", &G::Zw2, Whole),
    Value("Длина общей нормали             шестерни  = ", &G::W1, Decimals3),
    Value("                                колеса    = ", &G::W2, Decimals3),
    Text("Радиус кривизны профилей в точках"),
    Value("пересечения с общей нормалью    шестерни  = ", &G::RhoW1, Decimals3),
    Value("                                колеса    = ", &G::RhoW2, Decimals3),
};

constexpr ReportLine kChordalThickness[] = {
    Empty(),
    Title("Толщина по хорде и высота до хорды:"),
    Empty(),
    Value("Диаметр заданной окружности     шестерни  = ", &G::Dy1, Decimals3),
    Value("                                колеса    = ", &G::Dy2, Decimals3),
    Text("Угол профиля в точке на окружности"),
    Value("заданного диаметра              шестерни  = ", &G::AlphaTy1, Degrees4),
    Value("                                колеса    = ", &G::AlphaTy2, Degrees4),
    Text("Окружная толщина зубьев на окружности"),
    Value("заданного диаметра              шестерни  = ", &G::Sty1, Decimals3),
    Value("                                колеса    = ", &G::Sty2, Decimals3),
    Text("Угол наклона линии зуба на цилиндрической"),
    Value("поверхности заданного диаметра  шестерни  = ", &G::BetaY1, Degrees4),
    Value("                                колеса    = ", &G::BetaY2, Degrees4),
    Text("Половина угловой толщины зуба"),
    Value("эквивалентного зубчатого колеса шестерни  = ", &G::PsiYv1, Degrees4),
    Value("                                колеса    = ", &G::PsiYv2, Degrees4),
    Value("Толщина по хорде зуба           шестерни  = ", &G::Sy1, Decimals3),
    Value("                                колеса    = ", &G::Sy2, Decimals3),
    Value("Высота до хорды зуба            шестерни  = ", &G::Hay1, Decimals3),
    Value("                                колеса    = ", &G::Hay2, Decimals3),
    Value("Нормальная толщина              шестерни  = ", &G::Sny1, Decimals3),
    Value("                                колеса    = ", &G::Sny2, Decimals3),
};

constexpr ReportLine kDimensionOverRollers[] = {
    Empty(),
    Title("Размер по роликам:"),
    Empty(),
    Value("Диаметр ролика                            = ", &G::RollerD, Decimals3),
    Text("Угол профиля в точке на окружности"),
    Value("проходящей через центр          шестерни  = ", &G::AlphaD1, Degrees4),
    Value("                                колеса    = ", &G::AlphaD2, Degrees4),
    Text("Диаметр окружности, проходящей"),
    Value("через центр ролика          для шестерни  = ", &G::DD1, Decimals3),
    Value("                            для колеса    = ", &G::DD2, Decimals3),
    Value("Размер по роликам           для шестерни  = ", &G::Md1, Decimals3),
    External(Value("                            для колеса    = ", &G::Md2, Decimals3)),
    Internal(Value("Размер между роликами       для колеса    = ", &G::Md2, Decimals3)),
    Text("Радиус кривизны разноименных профилей"),
    Text("в точках контакта ролика с главными"),
    Value("поверхностями зубьев            шестерни  = ", &G::RhoM1, Decimals3),
    Value("                                колеса    = ", &G::RhoM2, Decimals3),
    Blank(),
    Verdict(RollersOk, "Расчет размера по роликам выполнен верно.",
            "Расчет размера по роликам выполнен неверно."),
    Verdict(RollerOk1, "Условие (roa > rom) для шестерни выполнено!",
            "Условие (roa > rom) для шестерни не выполнено!"),
    External(Verdict(RollerOk2, "Условие (roa > rom) для колеса   выполнено!",
                     "Условие (roa > rom) для колеса   не выполнено!")),
    Internal(Verdict(RollerOk2, "Условие (roa < rom < rol) для колеса выполнено!",
                     "Условие (roa < rom < rol) для колеса не выполнено!")),
};

constexpr ReportLine kPitches[] = {
    Empty(),
    Title("Размеры для контроля взаимного положения одноименных"),
    Title("профилей зубьев:"),
    Empty(),
    Value("Шаг зацепления                            = ", &G::PAlpha, Decimals3),
    Value("Осевой шаг                                = ", &G::Px, Decimals3),
    Value("Ход                             шестерни  = ", &G::Pz1, Decimals3),
    Value("                                колеса    = ", &G::Pz2, Decimals3),
};

constexpr ReportLine kMeshingChecks[] = {
    Empty(),
    Title("Проверка качества зацепления по  геометрическим показателям:"),
    Empty(),
    Title("Проверка отсутствия подрезания зуба"),
    Empty(),
    Value("Наименьшее число зубьев         шестерни  = ", &G::ZMin1, Whole),
    External(Value("                                колеса    = ", &G::ZMin2, Whole)),
    Value("Коэф. наименьшего смещения      шестерни  = ", &G::XMin1, Decimals3),
    External(Value("                                колеса    = ", &G::XMin2, Decimals3)),
    Verdict(NoUndercut1, "Подрезание зубьев шестерни отсутствует!",
            "Имеется подрезание зубьев шестерни!"),
    // A ring is cut by the shaper cutter, which does not undercut it.
    External(Verdict(NoUndercut2, "Подрезание зубьев колеса   отсутствует!",
                     "Имеется подрезание зубьев колеса!")),
    Empty(),
    Title("Проверка отсутствия интерференции зубьев"),
    Empty(),
    Text("Радиус кривизны в граничной"),
    Value("точке профиля зуба              шестерни  = ", &G::RhoL1, Decimals3),
    Value("                                колеса    = ", &G::RhoL2, Decimals3),
    Verdict(NoInterference1, "Интерференция зубьев шестерни отсутствует!",
            "Имеется интерференция зубьев шестерни!"),
    Verdict(NoInterference2, "Интерференция зубьев колеса   отсутствует!",
            "Имеется интерференция зубьев колеса!"),
    // A boundary point inside the base circle (negative curvature radius) lies
    // off the involute: undercut again, judged here from the radius alone.
    Warning(BoundaryOnInvolute1, "Имеется подрезание зубьев шестерни!"),
    Warning(BoundaryOnInvolute2, "Имеется подрезание зубьев колеса!"),
    // The checks of GOST 19274-73 and SDP-SI (section 5) for a ring.
    Internal(Verdict(InvoluteClear, "Вершины зубьев колеса не заходят за точку касания N1!",
                     "Имеется интерференция: вершины зубьев колеса заходят за точку N1!")),
    Internal(Empty()),
    Internal(Title("Проверка интерференции вершин зубьев")),
    Internal(Empty()),
    Internal(Verdict(TipClear, "Интерференция вершин при входе и выходе из зацепления отсутствует!",
                     "Имеется интерференция вершин при входе и выходе из зацепления!")),
    Internal(Verdict(CutterTipClear, "Интерференция вершин долбяка и колеса отсутствует!",
                     "Имеется интерференция вершин долбяка и колеса!")),
    Internal(Verdict(TipOutsideN0, "Эвольвента колеса доходит до вершин его зубьев!",
                     "Вершины зубьев колеса за точкой N0: долбяк срезает их эвольвенту!")),
    Internal(Verdict(NoTrimming, "Срезания зубьев колеса при радиальной подаче долбяка нет!",
                     "Имеется срезание зубьев колеса при радиальной подаче долбяка!")),
    Internal(Verdict(RadialAssemblyClear, "Радиальная сборка шестерни с колесом возможна!",
                     "Радиальная сборка невозможна: шестерня срезает зубья колеса!")),
    Empty(),
    Title("Проверка коэффициента перекрытия"),
    Empty(),
    Value("Коэффициент торцевого перекрытия          = ", &G::EpsAlpha, Decimals3),
    Value("Коэффициент осевого перекрытия            = ", &G::EpsBeta, Decimals3),
    Value("Коэффициент перекрытия                    = ", &G::EpsGamma, Decimals3),
    Internal(Verdict(ContactRatioOk, "Коэффициент торцевого перекрытия не меньше 1!",
                     "Коэффициент торцевого перекрытия меньше 1!")),
    Empty(),
    Title("Проверка нормальной толщины на поверхности вершин"),
    Empty(),
    Value("Угол наклона линии вершины зуба шестерни  = ", &G::BetaA1, Degrees4),
    Value("                                колеса    = ", &G::BetaA2, Degrees4),
    Text("Нормальная толщина на поверхности"),
    Value("вершин                          шестерни  = ", &G::Sna1, Decimals3),
    Value("                                колеса    = ", &G::Sna2, Decimals3),
    Internal(Verdict(TipsNotPointed, "Заострения зубьев нет!", "Имеется заострение зубьев!")),
};

constexpr std::array<ReportSection, 8> kSections{{
    {1, kBasicGeometry},
    {2, kTransverseProfile},
    {3, kConstantChord},
    {4, kCommonNormal},
    {5, kChordalThickness},
    {6, kDimensionOverRollers},
    {7, kPitches},
    {8, kMeshingChecks},
}};

} // namespace

std::span<const ReportSection> ReportSectionTable() { return kSections; }

std::string_view FailingVerdict(FlagField flag) {
    for (const ReportSection& section : ReportSectionTable())
        for (const ReportLine& line : section.lines)
            if (line.kind == LineKind::Verdict && line.check.flag == flag &&
                line.check.also == nullptr)
                return line.failText;
    return {};
}

} // namespace gear::report
