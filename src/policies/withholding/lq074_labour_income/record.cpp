// The withholding record: one MEFT row for each employee and concept, written even when nothing was computed.

#include <cmath>

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/storing.hpp"

namespace kavro::withholding {
namespace {

// The employee's master data as they stand at the run.
void record_employee(MeftRow& row, const EmpRow& emp) {
    row.tipo_nom = emp.tipo_nom;
    row.clase_nom = emp.clase_nom;
    row.empleado = emp.empleado;
    // The procedure goes into two columns, here and in procedimto below, and the percentage
    // likewise into porcentaje and porc_rfte. Both pairs read one source, so a change to one
    // column must reach its twin.
    row.procedimiento = emp.procedimto;
    row.porcentaje = emp.porc_rfte;
    row.apellido = emp.apellido;
    row.nombre = emp.nombre;
    row.sexo = emp.sexo;
    row.f_ingreso = emp.f_ingreso;
    row.f_antiguedad = emp.f_antiguedad;
    row.area = emp.area;
    row.oficio = emp.oficio;
    row.turno = emp.turno;
    row.horario = emp.horario;
    row.rel_laboral = emp.rel_laboral;
    row.rel_sindical = emp.rel_sindical;
    row.grupo = emp.grupo;
    row.subgrupo = emp.subgrupo;
    row.procedimto = emp.procedimto;
    row.porc_rfte = emp.porc_rfte;
    row.docto_ident = emp.docto_ident;
    row.clase_docto = emp.clase_docto;
    row.expedido_en = emp.expedido_en;
    row.formapago = emp.formapago;
    row.banco = emp.banco;
    row.sucursal = emp.sucursal;
    row.cta_bco = emp.cta_bco;
    row.tipo_cta = emp.tipo_cta;
    row.prop_cta = emp.prop_cta;
    row.banco_g = emp.banco_g;
    row.sucursal_g = emp.sucursal_g;
    row.cta_bco_g = emp.cta_bco_g;
    row.dpto = emp.dpto;
    row.ccosto = emp.ccosto;
    row.estado = emp.estado;
    row.f_nace = emp.f_nace;
    row.p_cargo = emp.p_cargo;
    row.nro_hijos = emp.nro_hijos;
    row.f_retiro = emp.f_retiro;
    row.est_civil = emp.est_civil;
    row.f_ult_salar = emp.f_ult_salar;
    row.ind_p_liq = emp.ind_p_liq;
    row.ind_retroact = emp.ind_retroact;
    row.ces_sigrav = emp.ces_sigrav;
    row.ces_nograv = emp.ces_nograv;
    row.f_jubilado = emp.f_jubilado;
    row.tp_contr = emp.tp_contr;
    row.f_vcmt_contr = emp.f_vcmt_contr;
    row.grupo_rh = emp.grupo_rh;
    row.f_ult_retiro = emp.f_ult_retiro;
    row.f_vac = emp.f_vac;
    row.fact_prest = emp.fact_prest;
    row.jornada = emp.jornada;
    row.n_hrs_p = emp.n_hrs_p;
    row.clase_vac = emp.clase_vac;
    row.tercero = emp.tercero;
    row.dias_prueba = emp.dias_prueba;
    row.fch_l50 = emp.fch_l50;
    row.cdg_ccf = emp.cdg_ccf;
    row.est_sbf = emp.est_sbf;
    row.sld_ccf = emp.sld_ccf;
    row.direccion = emp.direccion;
    row.telefono = emp.telefono;
    row.extension = emp.extension;
    row.ciudad = emp.ciudad;
    row.barrio = emp.barrio;
    row.libreta = emp.libreta;
    row.distrito = emp.distrito;
    row.clase = emp.clase;
    row.carnet_empr = emp.carnet_empr;
    row.ubicacion = emp.ubicacion;
    row.nivel = emp.nivel;
    row.seccion = emp.seccion;
    row.suc_cia = emp.suc_cia;
    row.var_tra_01 = emp.var_tra_01;
    row.var_tra_02 = emp.var_tra_02;
    row.var_tra_03 = emp.var_tra_03;
    row.var_tra_04 = emp.var_tra_04;
    row.var_tra_05 = emp.var_tra_05;
    row.var_tra_06 = emp.var_tra_06;
    row.var_tra_07 = emp.var_tra_07;
    row.var_tra_08 = emp.var_tra_08;
    row.var_tra_09 = emp.var_tra_09;
    row.var_tra_10 = emp.var_tra_10;
    row.cdgcia = emp.cdgcia;
    row.ciudad_n = emp.ciudad_n;
    row.clase_emp = emp.clase_emp;
    row.e_mail = emp.e_mail;
    row.celular = emp.celular;
    row.tele_ofc = emp.tele_ofc;
    row.dir_ofc = emp.dir_ofc;
    row.idempleadoor = emp.idempleadoor;
    row.nacionalidad = emp.nacionalidad;
    row.division = emp.division;
    row.subdivision = emp.subdivision;
    row.proyecto = emp.proyecto;
    row.tipo_cotizante = emp.tipo_cotizante;
    row.ciudad_trabaja = emp.ciudad_trabaja;
    row.producto = emp.producto;
    row.idprofesion = emp.idprofesion;
    row.fingrvac = emp.fingrvac;
    row.jefe_inmediato = emp.jefe_inmediato;
    row.ind_arp = emp.ind_arp;
    row.equipo = emp.equipo;
    row.perfil = emp.perfil;
    row.labor = emp.labor;
    row.celular2 = emp.celular2;
    row.e_mail2 = emp.e_mail2;
    row.est_act = emp.est_act;
    row.cnshsl = emp.cnshsl;
    row.fch_mdf = emp.fch_mdf;
    row.nrocontrato = emp.nrocontrato;
    row.cnscdoc = emp.cnscdoc;
    row.dv = emp.dv;
}

}  // namespace

// Gathers figures that the earlier steps left in the members. When procesonormal stops early, the
// fields of `recorded` not yet reached are written as zero. The rounding code must be set before
// redondea_ret runs, since that method reads it from the concept row, and it stays there after the
// return.
void RecordedWithholding::crear_meft() {
    // The concept's own code alone: the company's default rounding does not reach the record.
    tbc.redondeo = keys.text<8>("REDONDEO");

    MeftRow row;
    row.ano = glo.ano;
    row.mes = glo.mes;
    row.periodo = glo.prd;
    row.concepto = concept_code;
    row.tipo = "MLQ";
    row.tipo_ret = "ORDINARIA";
    // The day of the run, not a day of the payroll period.
    row.f_liq.date = ctx.host.today();
    row.usuario = glo.usuario;
    row.compania = glo.ciausr;
    record_employee(row, emp);
    record_income(row);
    record_deductions(row);

    // With RentaExc "D" the net base is the taxable base less the exempt income, which that mode
    // does not take off the base itself. This column can then be lower than the base in the next
    // one.
    row.baseuvt = recorded.net_base;
    row.base = row.base2 = recorded.base;
    row.tarifa = recorded.rate;
    row.vlruvt = recorded.uvt;
    // The tax of the whole month, before earlier withholdings come off. Only this figure is
    // rounded, so valor1 and valor2 need not add up to it exactly. A negative valor2 is a refund.
    row.retencion = redondea_ret(month_tax);
    row.agrup_retexe = groupings.cpt_rft;
    row.valor1 = withheld_in_month;
    row.valor2 = still_to_withhold;

    // The record may wait in a batch and be refused when the run has gone on to other employees.
    db.insert(row, [tracer = trace, employee = emp.empleado](const Failure& failure) {
        // The tracer and the employee's code are captured as copies, because `emp` may hold
        // somebody else by the time this runs. The handler only writes a line, and does not retry
        // the insert.
        tracer.always("ERROR CREANDO MEFT EMPLEADO ", employee, " ERROR ", failure.what(), " - MEFT");
    });
}

void RecordedWithholding::record_income(MeftRow& row) const {
    // own_keys is bound to the withholding concept's code, so the answer stays the same while a
    // refund concept occupies the concept row.
    const bool net_of_tickets = own_keys.text<4>("RevMeft").is("S");
    row.agrup_hrs = groupings.grv_bas;
    row.agrup_ord = groupings.grv_ord;
    row.agrup_sbr = groupings.grv_sbr;
    row.agrup_ext = groupings.grv_ext;
    row.agrup_leg = groupings.grv_leg;
    row.base_hrs = recorded.hours_paid;
    // The ordinary income still contains the taxable part of the tickets. With RevMeft "S" that
    // part moves to bonos_aplic: an income of 3,000,000 with 200,000 above the cap is recorded as
    // 2,800,000 here and 200,000 there.
    row.base_ord = income.ordinary - (net_of_tickets ? tickets.above_cap : 0);
    row.base_sbr = income.over;
    row.base_ext = income.extralegal;
    row.base_leg = income.bonuses;

    // The two bases are crossed with respect to their groupings, and the record's readers expect them so.
    row.agrup_bon = groupings.agruptiket;
    row.agrup_salbon = groupings.agrbasetiket;
    // A salary of 2,000,000 with tickets of 150,000 puts 2,000,000 here, beside the tickets'
    // grouping in agrup_bon.
    row.base_bon = tickets.salary;
    row.base_salbon = tickets.paid;
    row.bonos_aplic = net_of_tickets ? tickets.above_cap : tickets.to_post;
}

// Most deductions are recorded both as found and as applied, some with the cap between them, so a
// reader can follow how the cap cut the amount.
void RecordedWithholding::record_deductions(MeftRow& row) const {
    row.agrup_ded = groupings.ded_stp;
    row.deduccion = pension;
    row.salud_oblig = health.deduction;

    row.convenio = groupings.ded_top;
    // This amount also includes the savings of Ded_Top2, though convenio names only the first
    // grouping. It is already projected when ProyDedCTop is "S".
    row.base_ded = savings.amount;
    row.renta_aplicada = savings.cap;
    row.renta_excenta = savings.applied;
    // Unlike the savings above, this is the amount before projection. With ProyDedCTop "S", 100
    // paid in half a month may be projected to 200, so var_02 can exceed it.
    row.valor4 = apv.amount;
    row.var_01 = apv.cap;
    row.var_02 = apv.applied;

    row.var_vivienda = housing.amount;
    row.vivienda_aplic = housing.applied;
    row.var_salud_prep = prepaid_health.amount;
    row.salud_prep_apli = prepaid_health.applied;
    row.var_dependiente = dependents.amount;
    row.depen_aplic = dependents.applied;
    row.afv = student_loan.applied;
    row.prima_vuelo = research.applied;
    row.benef_ppg = recorded.research;

    row.base1 = exempt.base;
    row.excento = exempt.uncapped;
    row.valor_var2 = exempt.cap;
    // Recorded even with RentaExc "D", where it does not lower the base.
    row.exento_aplic = exempt.applied;
    // The exempt income shares this cap unless RentaExc is "D". With DepApliTopF "N" the
    // dependents deduction stays outside it.
    row.valor_var1 = overall.amount;
    row.valor3 = overall.cap;
    row.bono_aplic = overall.applied;
}

// The withholding as the record shows it. Code "8" also completes the movement's hours to days of eight.
double RecordedWithholding::redondea_ret(double tax) const {
    // A tax of exactly 500 is still returned as it is, decimals included; 501 goes on to the
    // rounding below.
    if (tbc.redondeo.is("M") && tax <= 500 && keys.text<4>("RendonAbajo").is("N")) return tax;
    if (tbc.redondeo != "8") return vosk::round_by_code(tax, tbc.redondeo, vosk::BlankCode::units);

    // Rounding to hundredths first keeps a stray fraction from adding a day: 16.001 hours count as
    // 16, where the raw figure would be raised to 24.
    const double hours = round_to(glo.w_hrs_liq, 0.01);
    // Without hours there is nothing to divide by, so the tax is only rounded to units.
    if (hours <= 0) return round_to(tax, 1);
    // Although the method is const, this changes the shared register, and later readers see the
    // completed hours. 20 hours become 24.
    if (std::fmod(hours, 8) != 0) glo.w_hrs_liq = std::ceil(hours / 8) * 8;
    // The tax grows with the hours, so the register must be completed first: 100,000 for 20 hours
    // becomes 100,000 * 24 / 20 = 120,000. Whole days leave it in proportion.
    return round_to(tax * glo.w_hrs_liq / hours, 1);
}

}  // namespace kavro::withholding
